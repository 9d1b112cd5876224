#pragma once
// The replies of the card-pack shop's requests (product list 111, purchase
// 17): each decoded into a plain record by one reader, after the request layer
// has taken the result byte, and applied to g_Info by one commit. A reply that
// ends too early, or names a product the list does not hold, is marked
// malformed and must not be committed.
#include <vector>

#include "Card_Pack.h"
#include "Info_Records.h"

class Net_Reply;

namespace Card_Pack_Reply {

// The most products one reply can carry (20 bytes each in an 8192-byte frame).
constexpr int kProducts_Max = 409;

struct Product_List {
    int m_Result = -1;
    std::vector<SHOP_PRODUCT_INFO> m_Products;  // result 0, in the server's order
    int m_Diary_Page = 0;
};

struct Buy {
    int m_Result = -1;  // 0 bought, 1 too few coins, 2 too few jewels
    int m_Money = 0;
    int m_Star = 0;
    int m_Product_Index = -1;  // echoed: the product sold
    int m_Card_Count = 0;      // cards read, at most Card_Pack::kCards_Max
    int m_UID[Card_Pack::kCards_Max] = {-1, -1, -1, -1, -1};
    int m_Kind[Card_Pack::kCards_Max] = {-1, -1, -1, -1, -1};
    // Filled by Commit: each card's place in the owned list, -1 when it was not stored.
    int m_Pos[Card_Pack::kCards_Max] = {-1, -1, -1, -1, -1};
};

void Read(Net_Reply& r, Product_List& out);
// products: the list the echoed index points into (its card count says how many cards follow).
void Read(Net_Reply& r, const std::vector<SHOP_PRODUCT_INFO>& products, Buy& out);

// The product list replaces the record's (aside, under the record mutex).
void Commit(const Product_List& in);
// Balances, then the cards appended while the bag has room; the rest are
// logged and dropped. Records where each card went.
void Commit(Buy& in);

}  // namespace Card_Pack_Reply
