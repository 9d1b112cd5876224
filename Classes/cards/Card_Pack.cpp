/*
 * Keeps the look of the thirty packs in a compact table, expands it into Book_Info records, and
 * holds the shop's purchase and diary rules. A pack's index gives its list strip and detail page
 * by arithmetic, while its row in kRows gives the package, lid and body cells. Decide and
 * Diary_Page work only on the values passed in; Products supplies a private copy of the shared
 * product table.
 */
#include "Card_Pack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "Info.h"

namespace Card_Pack {

namespace {

const char* const kList_Sheets[] = {"List_Pack(433x142).png", "List_Pack_02(433x142).png", "List_Pack_03(433x142).png",
                                    "List_Pack_04(433x142).png", "List_Pack_05(433x142).png"};
const char* const kPackage_Sheets[] = {"Eff_Package(175x252).png", "Eff_Package_01(175x252).png",
                                       "Eff_Package_02(175x252).png", "Eff_Package_03(175x252).png"};
const char* const kBody_Sheets[] = {"Eff_PackDn(175x220).png", "Eff_PackDn_01(175x220).png",
                                    "Eff_PackDn_02(175x220).png", "Eff_PackDn_03(175x220).png"};
const char* const kLid_Sheets[kLid_Types] = {"Eff_PackUpNorm(225x78).png", "Eff_PackUpPrem(225x78).png",
                                             "Eff_PackUpNorm_01(225x78).png", "Eff_PackUpNorm_02(225x78).png"};

// The x and y pairs are the top left corners of cells in their sheets. The sheet number indexes
// both kPackage_Sheets and kBody_Sheets, so those two lists must keep the same order; type selects
// the tear frames through Lid_Sheet.
struct Pack_Row {
    int sheet;  // of the package and the body
    float package_x, package_y;
    float lid_x, lid_y;
    float body_x, body_y;
    int type;
};

// Seven strips per list sheet; records 9 to 23 look like record 7.
const Pack_Row kRows[kPack_Count] = {
    {0, 0, 0, 0, 0, 0, 0, 0},           {0, 175, 0, 0, 0, 175, 0, 0},      {0, 0, 252, 154, 0, 0, 220, 1},
    {0, 175, 252, 154, 0, 175, 220, 1}, {1, 0, 0, 154, 78, 0, 0, 3},       {1, 175, 0, 0, 78, 175, 0, 2},
    {1, 0, 252, 0, 78, 0, 220, 2},      {1, 175, 252, 0, 78, 175, 220, 2}, {2, 0, 0, 154, 78, 0, 0, 3},
    {1, 175, 252, 0, 78, 175, 220, 2},  {1, 175, 252, 0, 78, 175, 220, 2}, {1, 175, 252, 0, 78, 175, 220, 2},
    {1, 175, 252, 0, 78, 175, 220, 2},  {1, 175, 252, 0, 78, 175, 220, 2}, {1, 175, 252, 0, 78, 175, 220, 2},
    {1, 175, 252, 0, 78, 175, 220, 2},  {1, 175, 252, 0, 78, 175, 220, 2}, {1, 175, 252, 0, 78, 175, 220, 2},
    {1, 175, 252, 0, 78, 175, 220, 2},  {1, 175, 252, 0, 78, 175, 220, 2}, {1, 175, 252, 0, 78, 175, 220, 2},
    {1, 175, 252, 0, 78, 175, 220, 2},  {1, 175, 252, 0, 78, 175, 220, 2}, {1, 175, 252, 0, 78, 175, 220, 2},
    {2, 175, 0, 154, 78, 175, 0, 3},    {2, 0, 252, 154, 78, 0, 220, 3},   {2, 175, 252, 154, 0, 175, 220, 1},
    {3, 0, 0, 154, 0, 0, 0, 1},         {3, 175, 0, 154, 0, 175, 0, 1},    {3, 0, 252, 154, 0, 0, 220, 1},
};

// Thirty packs at seven a sheet use list sheets 0 to 4 (29 / 7 = 4), so kPack_Count cannot pass 35
// without another entry in kList_Sheets.
constexpr int kStrips_Per_Sheet = 7;
constexpr float kStrip_H = 142.f;

// Accepts only arrays of exactly 256 characters, so sizeof gives the real size; a longer name
// would be cut but still terminated.
void Copy(char (&dst)[256], const char* src) { std::snprintf(dst, sizeof dst, "%s", src); }

}  // namespace

void Fill_Book_Info(Book_Info (&records)[kPack_Count]) {
    for (int k = 0; k < kPack_Count; ++k) {
        Book_Info& b = records[k];
        const Pack_Row& row = kRows[k];
        b = Book_Info{};
        b.m_nIndex = k;
        // Pack 16 lies on sheet 16 / 7 = 2 in strip 16 % 7 = 2, so its picture starts at y = 284.
        Copy(b.m_List_Sheet, kList_Sheets[k / kStrips_Per_Sheet]);
        b.m_fList_Y = kStrip_H * static_cast<float>(k % kStrips_Per_Sheet);
        std::snprintf(b.m_Detail, sizeof b.m_Detail, "Pack_detail_%02d(440x500).png", k);
        Copy(b.m_Package_Sheet, kPackage_Sheets[row.sheet]);
        b.m_fPackage_X = row.package_x;
        b.m_fPackage_Y = row.package_y;
        Copy(b.m_Lid_Sheet, "Eff_PackTap(154x78).png");
        b.m_fLid_X = row.lid_x;
        b.m_fLid_Y = row.lid_y;
        Copy(b.m_Body_Sheet, kBody_Sheets[row.sheet]);
        b.m_fBody_X = row.body_x;
        b.m_fBody_Y = row.body_y;
        b.m_nLid_Type = row.type;
    }
}

const char* Lid_Sheet(int lidType) { return kLid_Sheets[(lidType >= 0 && lidType < kLid_Types) ? lidType : 0]; }

// Room is tested first, so a full bag is reported even when the balance is short too. With 48
// cards owned and 50 places, a pack of 2 fits and a pack of 3 gives BAG_FULL.
Decision Decide(const SHOP_PRODUCT_INFO& product, int owned, int capacity, int money, int star) {
    // Wide sums: the counts come from the server.
    if (static_cast<long long>(owned) + product.m_Card_Count > capacity) return BAG_FULL;
    // The coin price wins when both prices are set; the jewel price counts only if this one is
    // below 1. A balance equal to the price is enough.
    if (product.m_Money_Price >= 1) return money < product.m_Money_Price ? SHORT_MONEY : BUY;
    if (product.m_Star_Price >= 1) return star < product.m_Star_Price ? SHORT_STAR : BUY;
    return NO_PRICE;
}

// Taking the maximum makes the order of the products irrelevant: pack 27 followed by pack 6 gives
// 3, and so does the reverse.
int Diary_Page(const std::vector<SHOP_PRODUCT_INFO>& products) {
    int page = 0;
    for (const SHOP_PRODUCT_INFO& p : products) {
        if (p.m_Pack_ID == 6) page = std::max(page, 3);
        if (p.m_Pack_ID == 8) page = std::max(page, 2);
        if (p.m_Pack_ID == 27) page = std::max(page, 1);
    }
    return page;
}

std::vector<SHOP_PRODUCT_INFO> Products() {
    // The rows are copied under the lock because a new product list swaps the array and deletes
    // the old one; a pointer kept beyond the lock could dangle.
    std::lock_guard<std::mutex> lock(g_Info.Table_Mutex());
    const int n = g_Info.m_pShop_Product == nullptr ? 0 : std::max(g_Info.m_Shop_Product_Count, 0);
    if (n == 0) return {};
    return std::vector<SHOP_PRODUCT_INFO>(g_Info.m_pShop_Product, g_Info.m_pShop_Product + n);
}

}  // namespace Card_Pack
