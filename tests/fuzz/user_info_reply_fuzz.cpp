// Arbitrary bytes taken as a reply to the player-record request: the decoder
// keeps the lists within their capacities, and a reply it accepts commits
// into g_Info without writing outside the tables.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "Info.h"
#include "Net_Reply.h"
#include "User_Info_Request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int n = size > 70000 ? 70000 : static_cast<int>(size);
    Net_Reply r(reinterpret_cast<const char*>(data), n);
    r.Read_Head(0);
    if (r.Malformed()) return 0;
    User_Info_Record rec;
    rec.m_Result = r.Result();
    if (rec.m_Result == 0) User_Info_Request::Read(r, rec);
    if (r.Left() < 0) __builtin_trap();
    if (rec.m_Choco_Present.size() > static_cast<size_t>(Info::CHOCO_PRESENT_MAX)) __builtin_trap();
    if (rec.m_MG_Count < 0 || rec.m_MG_Count > Info::MG_COUNT) __builtin_trap();
    for (const Rank_Banner_Info& b : rec.m_Banners)
        if (strnlen(b.m_Pic, sizeof b.m_Pic) >= sizeof b.m_Pic) __builtin_trap();
    if (r.Malformed() || rec.m_Result != 0) return 0;

    User_Info_Request::Commit(rec);
    Info& in = g_Info;
    // Every stored card lies inside the array, as every reader assumes.
    for (int i = 0; i < in.m_CHAR_Count; ++i) (void)in.m_pOWN_CHAR_INFO[i].m_Unique_ID;
    for (int i = 0; i < in.m_CHAR_Slot_Max; ++i) (void)in.m_pOWN_CHAR_INFO[i].m_Lv;
    for (int i = 0; i < in.m_Choco_Present_Count; ++i) (void)in.m_pChoco_Present[i].m_fTime;
    for (int i = 0; i < in.m_wRank_Banner_Count; ++i) (void)in.m_pRank_Banner[i].m_Action;
    in.Get_Bonus(0);
    in.Get_Total_Score();
    // The rent list is kept across replies: start each input from an empty one.
    std::lock_guard<std::mutex> lock(in.Table_Mutex());
    in.m_Rent_Friend_List.Reset();
    return 0;
}
