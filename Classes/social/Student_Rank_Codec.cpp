/*
 * Writes the school ranking request and reads its reply field by field in wire order, so the order
 * of the stream operators is the format itself. Read keeps the students but reduces the region's
 * scores to two counters, and checks the reply after each record so that a truncated one is not
 * counted or stored.
 */
#include "Student_Rank_Codec.h"

#include "Info.h"
#include "Net_Reply.h"
#include "Net_Request.h"
#include "engine/Log.h"

namespace Student_Rank_Codec {

namespace {
const char* const kTag = "Scene_Student_Rank";
}

void Write(Net_Request& req, unsigned short school, const std::vector<unsigned short>& region) {
    req << g_Info.m_Echo_Byte << g_Info.m_Play_Index << school;
    // For school 0 the frame ends here, without even a region count.
    if (school == 0) return;
    size_t n = region.size();
    // The count is cut before it is written, so it matches the ids that follow: 5000 schools are
    // sent as 4000 and 4000 ids.
    if (n > REGION_MAX) {
        QV_LOGW(kTag, "PT_CS_STUDENT_RANK: region of %zu schools, the first %d sent", n, static_cast<int>(REGION_MAX));
        n = REGION_MAX;
    }
    req << static_cast<unsigned short>(n);
    for (size_t i = 0; i < n; ++i) req << region[i];
}

bool Read(Net_Reply& r, Reply& out) {
    out = Reply();
    unsigned short k = 0;
    r >> out.m_School_Score >> k;
    for (int i = 0; i < k && !r.Malformed(); ++i) {
        int score = 0;
        r >> score;
        if (r.Malformed()) break;
        ++out.m_Region_Count;
        // Ties do not count: a school with 500 among region scores 700, 500 and 300 has one school
        // ahead, so its place is 2.
        if (score > out.m_School_Score) ++out.m_Schools_Ahead;
    }
    unsigned short m = 0;
    r >> m;
    for (int i = 0; i < m && !r.Malformed(); ++i) {
        Net_Info_Rank s;
        unsigned char lv = 0;
        r >> s.m_Play_Index >> s.m_Open_ID >> s.m_Nickname >> s.m_Pic >> lv >> s.m_Score >> s.m_CHAR_ID >> s.m_wCHAR_Lv;
        if (r.Malformed()) break;
        // The level is read into a byte of its own because the operator chosen by the variable's
        // type decides what is taken from the reply.
        s.m_Lv = lv;
        if (s.m_Score < 0) s.m_Score = 0;
        s.m_pPrev = s.m_pNext = nullptr;
        QV_LOGD(kTag, "PT_CS_STUDENT_RANK :: %d, %s, %s ,[%d,%d,%d]", s.m_Play_Index, s.m_Nickname, s.m_Pic, s.m_Score,
                s.m_CHAR_ID, s.m_wCHAR_Lv);
        out.m_Students.push_back(s);
    }
    r >> out.m_bRank_Shown >> out.m_Total;
    return !r.Malformed();
}

}  // namespace Student_Rank_Codec
