// Arbitrary bytes taken as a reply to the card-pack shop's product-list
// request. The reply is decoded as the request layer would hand it over and,
// when whole, committed: the record then holds exactly the products kept, at
// most what one reply can carry, and the diary page is one of the four.
#include <cstddef>
#include <cstdint>

#include "Card_Pack.h"
#include "Card_Pack_Replies.h"
#include "Info.h"
#include "Net_Reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int n = size > 70000 ? 70000 : static_cast<int>(size);
    Net_Reply r(reinterpret_cast<const char*>(data), n);
    r.Read_Head(0);
    if (r.Malformed()) return 0;
    const int result = r.Result();
    if (result == 255 || result == 250 || result == 240) return 0;

    g_Info.Reset();
    Card_Pack_Reply::Product_List list;
    Card_Pack_Reply::Read(r, list);
    if (r.Left() < 0) __builtin_trap();
    if (list.m_Products.size() > static_cast<size_t>(Card_Pack_Reply::kProducts_Max)) __builtin_trap();
    if (r.Malformed()) {
        if (!list.m_Products.empty()) __builtin_trap();
        return 0;
    }
    Card_Pack_Reply::Commit(list);
    if (list.m_Result == 0 && Card_Pack::Products().size() != list.m_Products.size()) __builtin_trap();
    if (g_Info.m_Diary_Page < 0 || g_Info.m_Diary_Page > 3) __builtin_trap();
    for (const SHOP_PRODUCT_INFO& p : Card_Pack::Products()) (void)p.m_Mark;
    return 0;
}
