// Arbitrary bytes taken as a reply to the coupon list (59) and the coupon
// check (61): kind names stay inside their field, at most the kept number of
// kinds is stored, and a check reply yields no more rewards than it can hold.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Coupon_Reply.h"
#include "Net_Reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int n = size > 70000 ? 70000 : static_cast<int>(size);
    const char* frame = reinterpret_cast<const char*>(data);
    {
        Net_Reply r(frame, n);
        r.Read_Head(0);
        if (!r.Malformed()) {
            std::vector<COUPON_INFO> kinds;
            Coupon_Read_List(r, kinds);
            if (kinds.size() > static_cast<size_t>(kCoupon_Kind_Max)) __builtin_trap();
            for (const COUPON_INFO& k : kinds)
                if (strnlen(k.m_Name, sizeof k.m_Name) >= sizeof k.m_Name) __builtin_trap();
            if (r.Left() < 0) __builtin_trap();
        }
    }
    {
        Net_Reply r(frame, n);
        r.Read_Head(0);
        if (!r.Malformed()) {
            Coupon_Check check;
            Coupon_Read_Check(r, check);
            // Every reward takes four bytes at least.
            if (check.m_Rewards.size() * 4 > static_cast<size_t>(n)) __builtin_trap();
            if (r.Left() < 0) __builtin_trap();
        }
    }
    return 0;
}
