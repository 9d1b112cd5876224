// Arbitrary bytes taken as a reply to the per-game friend ranking request for
// a number of friends given by the first two bytes: the decoder reads one
// record per friend or fails, never past the reply, and what it accepts sorts
// as a friend list.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "NET_INFO_MGR.h"
#include "Net_Info_Rank.h"
#include "Net_Reply.h"
#include "Rank_List.h"
#include "Scene_Rank_Sub.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int friends = (data[0] | (data[1] << 8)) % (Scene_Rank_Sub::FRIEND_MAX + 1);
    const size_t rest = size - 2;
    const int n = rest > Scene_Rank_Sub::REPLY_BUFFER ? Scene_Rank_Sub::REPLY_BUFFER : static_cast<int>(rest);
    Net_Reply r(reinterpret_cast<const char*>(data + 2), n);
    r.Read_Head(2);
    if (r.Malformed() || r.Result() != 0) return 0;
    std::vector<Rank_Values> got;
    const bool ok = Read_Rank_Values(r, friends, got);
    if (got.size() != static_cast<size_t>(friends)) __builtin_trap();
    if (r.Left() < 0 || ok == r.Malformed()) __builtin_trap();
    if (!ok) return 0;
    NET_INFO_MGR list;
    for (const Rank_Values& v : got) {
        auto* f = new Net_Info_Rank();
        f->m_Score = v.m_Score;
        f->m_CHAR_ID = v.m_CHAR_ID;
        f->m_wCHAR_Lv = v.m_wCHAR_Lv;
        list.Add(f);
    }
    list.Short();
    int seen = 0;
    for (const Net_Info_Rank* f = list.Get_First(); f; f = f->m_pNext) {
        if (f->m_pNext && f->m_Score < f->m_pNext->m_Score) __builtin_trap();
        ++seen;
    }
    if (seen != friends) __builtin_trap();
    return 0;
}
