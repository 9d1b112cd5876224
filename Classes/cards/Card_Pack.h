#pragma once
// The card-pack shop's own data and rules, kept apart from its screen: the
// thirty pack records that picture the products on sale, the test made before
// a product is bought, and which S page the card diary shows for the packs on
// sale. The game server decides what a pack holds and checks every purchase
// again.
#include <vector>

#include "Info_Records.h"

// How one pack looks: its strip in the list, its detail page, its closed
// package, the lid piece torn off and the emptied body, and which tear
// animation it plays.
struct Book_Info {
    int m_nIndex;
    char m_List_Sheet[256];  // strips of 433 x 142 stacked vertically
    float m_fList_Y;
    char m_Detail[256];         // a 440 x 500 page
    char m_Package_Sheet[256];  // cells of 175 x 252
    float m_fPackage_X;
    float m_fPackage_Y;
    char m_Lid_Sheet[256];  // cells of 154 x 78
    float m_fLid_X;
    float m_fLid_Y;
    char m_Body_Sheet[256];  // cells of 175 x 220
    float m_fBody_X;
    float m_fBody_Y;
    int m_nLid_Type;  // 0..3
};

namespace Card_Pack {

constexpr int kPack_Count = 30;
// At most this many cards come out of one pack.
constexpr int kCards_Max = 5;
constexpr int kLid_Types = 4;

// The thirty records, in index order.
void Fill_Book_Info(Book_Info (&records)[kPack_Count]);

// Whether a pack id names one of the records.
inline bool Valid_Pack(int packId) { return packId >= 0 && packId < kPack_Count; }

// The sheet of eight 225 x 78 tear frames of a lid type (type 0's outside 0..3).
const char* Lid_Sheet(int lidType);

// What a buy button leads to.
enum Decision {
    BAG_FULL,     // the pack's cards do not fit the bag
    SHORT_MONEY,  // a coin product, too few coins
    SHORT_STAR,   // a jewel product, too few jewels
    NO_PRICE,     // neither price set: nothing to buy
    BUY,          // ask the server
};
Decision Decide(const SHOP_PRODUCT_INFO& product, int owned, int capacity, int money, int star);

// The S page for the packs on sale: 3 when pack 6 is on sale, else 2 for pack
// 8, else 1 for pack 27, else 0.
int Diary_Page(const std::vector<SHOP_PRODUCT_INFO>& products);

// The products on sale as the record holds them now.
std::vector<SHOP_PRODUCT_INFO> Products();

}  // namespace Card_Pack
