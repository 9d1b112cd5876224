/*
 * Builds the ranking request from the friend list in g_Info, parses the answer into a
 * Rank_List_Reply and copies that back into g_Info. The reply names no friends and gives no weekly
 * row count, so Read_Reply needs the Sent that Write_Request returned for the same request: it
 * tells how many blocks follow and which list place each answers. Read_Reply leaves g_Info alone
 * and reports a short reply only through r.Malformed(), which is to be checked before
 * Commit_Friends and Commit_World store anything.
 */
#include "Rank_List_Codec.h"

#include <cstdint>
#include <mutex>

#include "Info.h"
#include "Net_Reply.h"
#include "Net_Request.h"
#include "Scene_Base.h"
#include "WM_Packet.h"
#include "engine/Log.h"

namespace {
const char* const kTag = "QV";
}

// With 20 bytes left after the 4-byte count, two friends of 8 bytes fit and 4 bytes stay unused; a
// payload already too long gives 0, not a negative number.
int Rank_List_Codec::Friend_Room(int payloadLength) {
    const int left = WM_Packet::PAYLOAD_MAX - payloadLength - 4;
    return left > 0 ? left / FRIEND_BYTES : 0;
}

Rank_List_Codec::Sent Rank_List_Codec::Write_Request(Net_Request& req, const char* logHead) {
    Sent sent;
    req << g_Info.m_Echo_Byte << g_Client_Type << g_Info.m_Play_Index;
    QV_LOGD(kTag, "%s::NET_RANK_LIST: playerIndex = %d", logHead, g_Info.m_Play_Index);
    req << g_Info.m_Group_Index;
    // What the frame holds after the count field: the friends beyond it are not asked for.
    const int room = Friend_Room(req.Packet().Get_Length());
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    const int listed = g_Info.m_Friend_List.m_Count > 0 ? g_Info.m_Friend_List.m_Count : 0;
    const int count = listed < room ? listed : room;
    // A list longer than a request holds keeps the player's own entry in it (its row shows the player's score).
    int own = -1;
    if (listed > count) {
        int place = 0;
        for (const Net_Info_Rank* row = g_Info.m_Friend_List.Get_First(); row; row = row->m_pNext, ++place) {
            if (row->m_Play_Index == g_Info.m_Play_Index) {
                own = place;
                break;
            }
        }
        QV_LOGW(kTag, "%s::NET_RANK_LIST: %d friends, %d fit in a request: %d left out, their rows keep what they had",
                logHead, listed, count, listed - count);
    }
    // Ten friends, room for 4 and the own entry at place 7: before is 3, and places 0, 1, 2 and 7
    // are sent. An own entry at place 2, or none in the list, leaves before at 4 and sends places
    // 0 to 3.
    const int before = own >= count ? count - 1 : count;  // places sent ahead of the own entry
    QV_LOGD(kTag, "%s::NET_RANK_LIST : m_Rank_List_Count_Max = %d", logHead, count);
    // The count goes out ahead of the entries, so the loop below must send exactly this many; the
    // mutex is therefore held from measuring the list to the last entry.
    req << count;
    int place = 0;
    for (const Net_Info_Rank* row = g_Info.m_Friend_List.Get_First(); row && static_cast<int>(sent.m_Places.size()) < count;
         row = row->m_pNext, ++place) {
        if (place >= before && place != own) continue;
        req << row->m_Play_Index << row->m_Group_Index;
        sent.m_Places.push_back(place);
    }
    sent.m_Friends = static_cast<int>(sent.m_Places.size());
    // The weekly block has a row per entry of the copy list, within the friends one request can ask for.
    const int week = g_Info.m_Friend_Rank_List.m_Count;
    sent.m_Week_Rows = week < room ? week : room;
    return sent;
}

void Rank_List_Codec::Read_Reply(Net_Reply& r, const Sent& sent, bool withWorld, int room, Rank_List_Reply& out) {
    out.m_Friends.assign(static_cast<size_t>(sent.m_Friends), Rank_List_Reply::Friend_Row());
    for (size_t i = 0; i < out.m_Friends.size(); ++i) {
        Rank_List_Reply::Friend_Row& row = out.m_Friends[i];
        unsigned short lv = 0;
        r >> lv >> row.m_Score >> row.m_CHAR_ID >> row.m_wCHAR_Lv >> row.m_wSchool_ID;
        row.m_Lv = lv;
        row.m_Place = i < sent.m_Places.size() ? sent.m_Places[i] : static_cast<int>(i);
    }
    r >> out.m_Rank_Down >> out.m_New_Post >> out.m_Action_Point >> out.m_Weekly;
    // With another value no weekly rows or prize are read, as that would shift every later field;
    // m_Week and m_Prize then keep what out already held.
    if (out.m_Weekly == 1) {
        out.m_Week.assign(static_cast<size_t>(sent.m_Week_Rows), Rank_List_Reply::Week_Row());
        for (Rank_List_Reply::Week_Row& row : out.m_Week) r >> row.m_Score >> row.m_CHAR_ID >> row.m_wCHAR_Lv;
        r >> out.m_Prize;
    }
    for (int& rank : out.m_Rank) r >> rank;
    if (!withWorld || r.Malformed()) return;

    int n = 0;
    r >> n;
    const int kept = Net_Reply::Clamp_Count(n, room < 0 ? 0 : room);
    out.m_World.assign(static_cast<size_t>(kept), Rank_List_Reply::World_Row());
    for (Rank_List_Reply::World_Row& row : out.m_World)
        r >> row.m_Play_Index >> row.m_Lv >> row.m_Score >> row.m_CHAR_ID >> row.m_CHAR_Lv;
    // The entries beyond the list's room still lie in the reply: all of them must be there.
    const int64_t surplus = static_cast<int64_t>(n > kept ? n - kept : 0) * WORLD_ROW_BYTES;
    // With 1200 entries and room for 1000, surplus is 200 * 20 = 4000 bytes. It is 64-bit because
    // a count near the int limit times 20 would overflow an int.
    if (surplus > r.Left()) {
        r.Mark_Malformed();
        return;
    }
    r.Skip(static_cast<int>(surplus));
}

void Rank_List_Codec::Commit_Friends(const Rank_List_Reply& reply) {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    // Blocks in list order; an entry no block answers (left out of the request) keeps its values.
    const size_t n = reply.m_Friends.size();
    size_t i = 0;
    int place = 0;
    for (Net_Info_Rank* e = g_Info.m_Friend_List.Get_First(); e && i < n; e = e->m_pNext, ++place) {
        while (i < n && reply.m_Friends[i].m_Place < place) ++i;
        // Blocks and entries both ascend by place, so one pass pairs them: with blocks for places
        // 0, 1 and 3, entry 2 finds block 3 waiting and is skipped, then entry 3 takes it.
        if (i == n || reply.m_Friends[i].m_Place != place) continue;
        const Rank_List_Reply::Friend_Row& row = reply.m_Friends[i++];
        e->m_Lv = row.m_Lv;
        e->m_Score = row.m_Score;
        e->m_CHAR_ID = row.m_CHAR_ID;
        e->m_wCHAR_Lv = row.m_wCHAR_Lv;
        e->m_wSchool_ID = row.m_wSchool_ID;
    }
    g_Info.m_New_Post_Count = reply.m_New_Post;
    g_Info.m_Action_Point = reply.m_Action_Point;
    for (int k = 0; k < Rank_List_Reply::RANK_COUNT; ++k) g_Info.m_Rank[k] = reply.m_Rank[k];
}

int Rank_List_Codec::World_Room() {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    // The mutex is released on return, so this number may be out of date when Commit_World runs;
    // that is why it tests the limit again for each row.
    const int room = WORLD_LIST_MAX - g_Info.m_World_List.m_Count;
    return room > 0 ? room : 0;
}

void Rank_List_Codec::Commit_World(const Rank_List_Reply& reply) {
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    for (const Rank_List_Reply::World_Row& row : reply.m_World) {
        if (g_Info.m_World_List.m_Count >= WORLD_LIST_MAX) {
            QV_LOGW(kTag, "Scene_Rank::NET_RANK_LIST: second list full at %d entries, the rest dropped", WORLD_LIST_MAX);
            break;
        }
        auto* e = new Net_Info_Rank();
        e->m_Play_Index = row.m_Play_Index;
        e->m_Lv = row.m_Lv;
        e->m_Score = row.m_Score;
        e->m_CHAR_ID = row.m_CHAR_ID;
        e->m_wCHAR_Lv = static_cast<unsigned short>(row.m_CHAR_Lv);
        g_Info.m_World_List.Add(e);
    }
}
