// Arbitrary bytes taken as a reply to the rank-list request (19). The first
// byte says how many friends and weekly rows the request announced and how
// much room the second list has left; the rest is the reply frame. The
// reader keeps the second list within its room, consumes what it must, and
// an accepted reply commits into g_Info without writing past its lists.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "Info.h"
#include "Net_Reply.h"
#include "Rank_List_Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const Rank_List_Codec::Sent sent{data[0] & 0x07, (data[0] >> 3) & 0x07};
    const int room = (data[0] & 0x40) ? 3 : Rank_List_Codec::WORLD_LIST_MAX;
    const bool withWorld = (data[0] & 0x80) == 0;
    const int n = size - 1 > 70000 ? 70000 : static_cast<int>(size - 1);
    Net_Reply r(reinterpret_cast<const char*>(data) + 1, n);
    r.Read_Head(2);
    if (r.Malformed()) return 0;
    Rank_List_Reply t;
    Rank_List_Codec::Read_Reply(r, sent, withWorld, room, t);
    if (r.Left() < 0) __builtin_trap();
    if (static_cast<int>(t.m_World.size()) > room) __builtin_trap();
    if (static_cast<int>(t.m_Friends.size()) != sent.m_Friends) __builtin_trap();
    if (t.m_Weekly == 1 && !r.Malformed() && static_cast<int>(t.m_Week.size()) != sent.m_Week_Rows) __builtin_trap();
    if (r.Malformed()) return 0;

    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        for (int i = 0; i < sent.m_Friends; ++i) g_Info.m_Friend_List.Add(new Net_Info_Rank());
    }
    Rank_List_Codec::Commit_Friends(t);
    Rank_List_Codec::Commit_World(t);
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    if (g_Info.m_World_List.m_Count > Rank_List_Codec::WORLD_LIST_MAX) __builtin_trap();
    g_Info.m_Friend_List.Reset();
    g_Info.m_World_List.Reset();
    return 0;
}
