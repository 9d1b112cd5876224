/*
 * Decodes the card-pack shop's two replies and applies them to g_Info. The purchase reply does not
 * say how many cards it holds, so its reader needs the product list and looks the number up
 * through the echoed index. The list's Commit replaces the shared table in one step, while the
 * purchase's Commit sets the balances and then stores the cards one by one, noting each place in
 * the record.
 */
#include "Card_Pack_Replies.h"

#include <algorithm>
#include <mutex>

#include "Info.h"
#include "Net_Reply.h"
#include "Own_Cards.h"
#include "Scene_Base.h"
#include "engine/Log.h"

namespace Card_Pack_Reply {

namespace {

const char* const kTag = "Scene_CHAR_Book";
constexpr int kDefinition_Limit = 0xFFFF;  // an owned record keeps 16 bits

}  // namespace

void Read(Net_Reply& r, Product_List& out) {
    out.m_Result = r.Result();
    if (out.m_Result != 0) return;
    int count = 0;
    r >> count;
    const int kept = Net_Reply::Clamp_Count(count, kProducts_Max);
    // Runs over the announced count, not the kept one, so surplus products are still consumed; a
    // reply that runs out ends the loop however large the count is.
    for (int j = 0; j < count && !r.Malformed(); ++j) {
        SHOP_PRODUCT_INFO p{};
        // The wire puts the jewel price before the coin price.
        r >> p.m_Pack_ID >> p.m_Star_Price >> p.m_Money_Price >> p.m_Card_Count >> p.m_Mark;
        if (r.Malformed()) break;
        QV_LOGD(kTag, "Scene_CHAR_Book::NET_SHOP_PRODUCT_LIST: id = %d, star = %d, money = %d, count = %d", p.m_Pack_ID,
                p.m_Star_Price, p.m_Money_Price, p.m_Card_Count);
        if (j < kept) out.m_Products.push_back(p);
    }
    if (r.Malformed()) {
        QV_LOGE(kTag, "PT_CS_SHOP_PRODUCT_LIST: %d products announced, the reply ends after %zu", count,
                out.m_Products.size());
        // A partial list is dropped whole, and the diary page keeps its default of 0.
        out.m_Products.clear();
        return;
    }
    out.m_Diary_Page = Card_Pack::Diary_Page(out.m_Products);
}

void Read(Net_Reply& r, const std::vector<SHOP_PRODUCT_INFO>& products, Buy& out) {
    out.m_Result = r.Result();
    if (out.m_Result != 0) return;
    r >> out.m_Money >> out.m_Star >> out.m_Product_Index;
    if (r.Malformed()) return;
    if (out.m_Product_Index < 0 || out.m_Product_Index >= static_cast<int>(products.size())) {
        // Without the product the number of cards that follow is unknown.
        QV_LOGE(kTag, "PT_CS_CHAR_BUY: product index %d outside the list of %zu", out.m_Product_Index, products.size());
        r.Mark_Malformed();
        return;
    }
    const int count = std::max(products[static_cast<size_t>(out.m_Product_Index)].m_Card_Count, 0);
    const int kept = std::min(count, Card_Pack::kCards_Max);
    if (count > kept) QV_LOGW(kTag, "PT_CS_CHAR_BUY: a pack of %d cards, the first %d kept", count, kept);
    int read = 0;
    // Surplus cards are read but not kept: of 7 cards, 0 to 4 are stored, 5 and 6 are skipped, and
    // read ends at 5.
    for (int k = 0; k < count && !r.Malformed(); ++k) {
        int uid = 0, kind = 0;
        r >> uid >> kind;
        if (r.Malformed() || k >= kept) continue;
        out.m_UID[k] = uid;
        out.m_Kind[k] = kind;
        read = k + 1;
    }
    // A reply that broke off reports no cards, although the arrays may already hold some pairs.
    out.m_Card_Count = r.Malformed() ? 0 : read;
}

void Commit(const Product_List& in) {
    if (in.m_Result != 0) return;
    const int n = static_cast<int>(in.m_Products.size());
    // Built before the lock is taken, so the mutex covers only the swap. At least one zeroed row
    // is allocated, which keeps the pointer non-null for an empty list.
    auto* rows = new SHOP_PRODUCT_INFO[static_cast<size_t>(n > 0 ? n : 1)]();
    std::copy(in.m_Products.begin(), in.m_Products.end(), rows);
    SHOP_PRODUCT_INFO* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
        old = g_Info.m_pShop_Product;
        g_Info.m_pShop_Product = rows;
        g_Info.m_Shop_Product_Count = n;
        g_Info.m_Diary_Page = in.m_Diary_Page;
        g_CHK_Shop_Product = 1;
    }
    delete[] old;
}

void Commit(Buy& in) {
    // Comes before the result test so that a refused purchase shows no places either.
    std::fill(in.m_Pos, in.m_Pos + Card_Pack::kCards_Max, -1);
    if (in.m_Result != 0) return;
    g_Info.Set_Money(in.m_Money);
    g_Info.Set_Star(in.m_Star);
    for (int k = 0; k < in.m_Card_Count; ++k) {
        // Tested before the cast to 16 bits, where 65536 would turn into definition 0.
        if (in.m_Kind[k] < 0 || in.m_Kind[k] > kDefinition_Limit) {
            QV_LOGE(kTag, "PT_CS_CHAR_BUY: card %d with definition %d not stored", in.m_UID[k], in.m_Kind[k]);
            continue;
        }
        // Taken before the append, which raises the count: with 12 cards owned, the new one goes
        // to place 12.
        const int at = Own_Cards::Count();
        // A bought card starts at level 0, whatever the place held before.
        const OWN_CHAR_INFO card{in.m_UID[k], static_cast<unsigned short>(in.m_Kind[k]), 0};
        if (Own_Cards::Append(card)) in.m_Pos[k] = at;
    }
}

}  // namespace Card_Pack_Reply
