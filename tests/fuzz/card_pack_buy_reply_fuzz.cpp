// Arbitrary bytes taken as a reply to the card-pack shop's purchase request.
// The first byte is the bag capacity, the second the number of products on
// sale (at most 8), then one signed byte of card count per product, then the
// reply frame. Decoded and, when whole, committed: at most five cards are
// kept, the owned count never passes the capacity, and every card kept sits
// at the place the commit reports.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Card_Pack_Replies.h"
#include "Info.h"
#include "Net_Reply.h"
#include "Own_Cards.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int capacity = data[0];
    const size_t products = data[1] % 9;
    if (size < 2 + products) return 0;
    std::vector<SHOP_PRODUCT_INFO> sale;
    for (size_t i = 0; i < products; ++i)
        sale.push_back({static_cast<int>(i), 0, 10, static_cast<int8_t>(data[2 + i]), 0});
    const uint8_t* frame = data + 2 + products;
    const size_t left = size - 2 - products;
    Net_Reply r(reinterpret_cast<const char*>(frame), left > 70000 ? 70000 : static_cast<int>(left));
    r.Read_Head(0);
    if (r.Malformed()) return 0;
    const int result = r.Result();
    if (result == 255 || result == 250 || result == 240) return 0;

    g_Info.Reset();
    g_Info.m_CHAR_Slot_Max = 100;
    Own_Cards::Set_Capacity(capacity);
    for (int k = 0; k < capacity / 2; ++k) Own_Cards::Append({k, 0, 0});
    const int before = Own_Cards::Count();

    Card_Pack_Reply::Buy buy;
    Card_Pack_Reply::Read(r, sale, buy);
    if (r.Left() < 0) __builtin_trap();
    if (buy.m_Card_Count < 0 || buy.m_Card_Count > Card_Pack::kCards_Max) __builtin_trap();
    if (r.Malformed()) return 0;
    Card_Pack_Reply::Commit(buy);
    const std::vector<OWN_CHAR_INFO> owned = Own_Cards::Snapshot();
    if (static_cast<int>(owned.size()) > capacity || static_cast<int>(owned.size()) < before) __builtin_trap();
    for (int k = 0; k < Card_Pack::kCards_Max; ++k) {
        const int pos = buy.m_Pos[k];
        if (pos < 0) continue;
        if (k >= buy.m_Card_Count || pos >= static_cast<int>(owned.size())) __builtin_trap();
        if (owned[static_cast<size_t>(pos)].m_Unique_ID != buy.m_UID[k]) __builtin_trap();
    }
    return 0;
}
