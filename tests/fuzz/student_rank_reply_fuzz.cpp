// Arbitrary bytes taken as a reply to the student ranking request: the
// decoder never reads past the reply, accepts it only when it read every
// field, counts no more region scores and students than the reply holds,
// keeps every text terminated within its field and no score below 0, and
// what it accepts sorts as a student list.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "NET_INFO_MGR.h"
#include "Net_Reply.h"
#include "Student_Rank_Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int n = size > Student_Rank_Codec::REPLY_BUFFER ? Student_Rank_Codec::REPLY_BUFFER : static_cast<int>(size);
    Net_Reply r(reinterpret_cast<const char*>(data), n);
    r.Read_Head(2);
    if (r.Malformed()) return 0;
    Student_Rank_Codec::Reply t;
    const bool ok = Student_Rank_Codec::Read(r, t);
    if (r.Left() < 0 || ok == r.Malformed()) __builtin_trap();
    // Each region score takes 4 bytes, each student at least 18.
    if (t.m_Region_Count * 4 > n || static_cast<int>(t.m_Students.size()) * 18 > n) __builtin_trap();
    if (t.m_Schools_Ahead < 0 || t.m_Schools_Ahead > t.m_Region_Count) __builtin_trap();
    NET_INFO_MGR list;
    for (const Net_Info_Rank& s : t.m_Students) {
        if (s.m_Score < 0 || s.m_Lv < 0 || s.m_Lv > 255) __builtin_trap();
        if (!std::memchr(s.m_Nickname, 0, sizeof s.m_Nickname) || !std::memchr(s.m_Open_ID, 0, sizeof s.m_Open_ID) ||
            !std::memchr(s.m_Pic, 0, sizeof s.m_Pic))
            __builtin_trap();
        if (!ok) continue;
        auto* copy = new Net_Info_Rank();
        copy->Copy(&s);
        list.Add(copy);
    }
    if (!ok) return 0;
    list.Short();
    for (const Net_Info_Rank* s = list.Get_First(); s && s->m_pNext; s = s->m_pNext)
        if (s->m_Score < s->m_pNext->m_Score) __builtin_trap();
    return 0;
}
