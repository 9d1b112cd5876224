/*
 * Parses the two coupon replies into plain records, and separately applies such records to g_Info.
 * The readers change only the reply and their output, so a caller can test Malformed() before it
 * commits anything.
 */
#include "Coupon_Reply.h"

#include <algorithm>
#include <mutex>

#include "Info.h"
#include "Net_Reply.h"
#include "Own_Cards.h"
#include "engine/Log.h"

namespace {
const char* const kTag = "Util_Coupon_Box";
}

void Coupon_Read_List(Net_Reply& r, std::vector<COUPON_INFO>& out) {
    int count = 0;
    r >> count;
    // With 70 kinds sent, kept is 64 and rows 64 to 69 are read but thrown away.
    const int kept = Net_Reply::Clamp_Count(count, kCoupon_Kind_Max);
    if (count > kept) QV_LOGW(kTag, "PT_CS_COUPON_LIST: %d kinds, %d kept", count, kept);
    out.clear();
    for (int i = 0; i < count && !r.Malformed(); ++i) {
        COUPON_INFO k{};
        r >> k.m_Kind;
        if (i < kept) {
            r.Read_Text(k.m_Name, sizeof k.m_Name);
            out.push_back(k);
        } else {
            r.Skip_Text();
        }
    }
}

void Coupon_Read_Check(Net_Reply& r, Coupon_Check& out) {
    int count = 0;
    r >> count;
    out.m_Rewards.clear();
    // Each reward takes four bytes at least: a longer count ends the reply early.
    for (int i = 0; i < count && !r.Malformed(); ++i) {
        Coupon_Reward w;
        r >> w.m_Type;
        // Reading the pair for another type would swallow the bytes of the next reward.
        if (w.m_Type >= 1 && w.m_Type <= 4) r >> w.m_Value >> w.m_Second;
        if (!r.Malformed()) out.m_Rewards.push_back(w);
    }
}

void Coupon_Commit_List(const std::vector<COUPON_INFO>& kinds) {
    COUPON_INFO* rows = kinds.empty() ? nullptr : new COUPON_INFO[kinds.size()]();
    std::copy(kinds.begin(), kinds.end(), rows);
    COUPON_INFO* old = nullptr;
    {
        // The table and its count change under one lock, so a reader holding the mutex sees a
        // matching pair; the old rows are freed once nothing points at them.
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        old = g_Info.m_pCoupon;
        g_Info.m_pCoupon = rows;
        g_Info.m_Coupon_Count = static_cast<int>(kinds.size());
    }
    delete[] old;
}

void Coupon_Commit_Check(const Coupon_Check& check) {
    for (size_t i = 0; i < check.m_Rewards.size(); ++i) {
        const Coupon_Reward& w = check.m_Rewards[i];
        switch (w.m_Type) {
        // The balance replaces the local one and the amount is not added: value 100 with second
        // 1500 sets 1500.
        case 1: g_Info.Set_Money(w.m_Second); break;
        case 2: g_Info.Set_Star(w.m_Second); break;
        case 3:
        case 4:
            // The definition index is stored in 16 bits: 65535 fits, while 65536 would wrap to 0.
            if (w.m_Value < 0 || w.m_Value > 0xFFFF) {
                QV_LOGE(kTag, "PT_CS_COUPON_CHK: card definition %d cannot be stored, card %d dropped", w.m_Value, w.m_Second);
                break;
            }
            Own_Cards::Append(OWN_CHAR_INFO{w.m_Second, static_cast<unsigned short>(w.m_Value), 0});
            break;
        default: break;
        }
        QV_LOGD(kTag, "Util_Coupon_Box::NET_COUPON_CHK: i = %d, type = %d, value = %d", static_cast<int>(i), w.m_Type, w.m_Value);
    }
}
