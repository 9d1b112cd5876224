// The card-pack shop's rules and replies without a screen: the test before a
// purchase, the pack records, the diary page of the packs on sale, and the
// decoding and committing of the product-list (111) and purchase (17) replies,
// cut short, oversized and naming what the client does not hold.
#include <climits>

#include "Card_Pack.h"
#include "Card_Pack_Replies.h"
#include "Own_Cards.h"
#include "card_screen_fixture.h"
#include "peers/Sample_Cards.h"

namespace card_screen_test {
namespace {

using peers::Peer_Frame;
using peers::Sample_Cards;
using Product = Sample_Cards::Product;
using Won = Sample_Cards::Won;

// ---- the test before a purchase -------------------------------------------------------

struct Decide_Case {
    // A product and the player's state at the moment of buying. money is measured against the coin
    // price and star against the jewel price; owned and capacity decide whether the cards fit.
    const char* name;
    SHOP_PRODUCT_INFO product;  // pack, coins, jewels, cards, mark
    int owned, capacity, money, star;
    Card_Pack::Decision expected;
};

// Decide receives everything as arguments, so no card record has to be set up or restored here.
class Card_Pack_Decide : public ::testing::TestWithParam<Decide_Case> {};

// The order matters when several things are wrong at once, because the player is told only the
// first.
TEST_P(Card_Pack_Decide, FollowsBagThenCoinsThenJewels) {
    const Decide_Case& c = GetParam();
    EXPECT_EQ(Card_Pack::Decide(c.product, c.owned, c.capacity, c.money, c.star), c.expected);
}

// 95 + 5 = 100 just fits and 96 + 5 = 101 does not. With a full bag and no coins the answer is
// BAG_FULL, so room is checked before the balance. A coin price above 0 settles the matter alone:
// 500 coins and 10 jewels asked, with 0 coins and 100 jewels held, gives SHORT_MONEY. The last row
// would overflow if the card count were simply added to the 10 owned.
INSTANTIATE_TEST_SUITE_P(
    Cases, Card_Pack_Decide,
    ::testing::Values(
        Decide_Case{"FiveCardsEndingExactlyFull", {0, 0, 10, 5, 0}, 95, 100, 0, 100, Card_Pack::BUY},
        Decide_Case{"FiveCardsOneTooMany", {0, 0, 10, 5, 0}, 96, 100, 0, 100, Card_Pack::BAG_FULL},
        Decide_Case{"TheBagBeforeTheBalance", {0, 500, 0, 1, 0}, 20, 20, 0, 0, Card_Pack::BAG_FULL},
        Decide_Case{"CoinPriceRulesTheJewelPriceNeverUsed", {0, 500, 10, 1, 0}, 0, 20, 0, 100, Card_Pack::SHORT_MONEY},
        Decide_Case{"CoinsEqualToThePriceBuy", {0, 500, 10, 1, 0}, 0, 20, 500, 0, Card_Pack::BUY},
        Decide_Case{"JewelsEqualToThePriceBuy", {0, 0, 10, 1, 0}, 0, 20, 0, 10, Card_Pack::BUY},
        Decide_Case{"TooFewJewels", {0, 0, 10, 1, 0}, 0, 20, 99999, 9, Card_Pack::SHORT_STAR},
        Decide_Case{"NoPriceBuysNothing", {0, 0, 0, 1, 0}, 0, 20, 100, 100, Card_Pack::NO_PRICE},
        Decide_Case{"AHugeCardCountDoesNotWrapAround", {0, 1, 0, INT_MAX, 0}, 10, 100, 100, 100, Card_Pack::BAG_FULL}),
    [](const ::testing::TestParamInfo<Decide_Case>& i) { return std::string(i.param.name); });

// ---- pack records ----------------------------------------------------------------------

struct Record_Case {
    // The expected pictures of one pack. The x and y pairs are offsets of a cell inside its sheet,
    // and type selects the tear animation.
    int index;
    const char* list;
    float strip_y;
    const char* package;
    float package_x, package_y, lid_x, lid_y;
    const char* body;
    float body_x, body_y;
    int type;
};

// The list sheets hold seven strips of height 142: pack 26 is 26 = 3 * 7 + 5, so it lies on the
// fourth sheet at 5 * 142 = 710. The body uses the same column and row as the package, only with a
// cell height of 220 instead of 252. The type matches the lid cell, column plus twice the row, so
// (154, 78) is 1 + 2 = 3.
TEST(Card_Pack_Records, PictureEachPackFromItsSheets) {
    // The array goes to Fill_Book_Info without a count, so it has to offer room for kPack_Count
    // records.
    Book_Info records[Card_Pack::kPack_Count];
    Card_Pack::Fill_Book_Info(records);
    const Record_Case cases[] = {
        {0, "List_Pack(433x142).png", 0, "Eff_Package(175x252).png", 0, 0, 0, 0, "Eff_PackDn(175x220).png", 0, 0, 0},
        {3, "List_Pack(433x142).png", 426, "Eff_Package(175x252).png", 175, 252, 154, 0, "Eff_PackDn(175x220).png", 175,
         220, 1},
        {4, "List_Pack(433x142).png", 568, "Eff_Package_01(175x252).png", 0, 0, 154, 78, "Eff_PackDn_01(175x220).png",
         0, 0, 3},
        {7, "List_Pack_02(433x142).png", 0, "Eff_Package_01(175x252).png", 175, 252, 0, 78,
         "Eff_PackDn_01(175x220).png", 175, 220, 2},
        {8, "List_Pack_02(433x142).png", 142, "Eff_Package_02(175x252).png", 0, 0, 154, 78,
         "Eff_PackDn_02(175x220).png", 0, 0, 3},
        {23, "List_Pack_04(433x142).png", 284, "Eff_Package_01(175x252).png", 175, 252, 0, 78,
         "Eff_PackDn_01(175x220).png", 175, 220, 2},
        {26, "List_Pack_04(433x142).png", 710, "Eff_Package_02(175x252).png", 175, 252, 154, 0,
         "Eff_PackDn_02(175x220).png", 175, 220, 1},
        {29, "List_Pack_05(433x142).png", 142, "Eff_Package_03(175x252).png", 0, 252, 154, 0,
         "Eff_PackDn_03(175x220).png", 0, 220, 1},
    };
    for (const Record_Case& c : cases) {
        SCOPED_TRACE(c.index);
        const Book_Info& b = records[c.index];
        EXPECT_EQ(b.m_nIndex, c.index);
        EXPECT_STREQ(b.m_List_Sheet, c.list);
        EXPECT_FLOAT_EQ(b.m_fList_Y, c.strip_y);
        // The detail picture follows from the index alone, padded to two digits: pack 3 gives
        // Pack_detail_03(440x500).png.
        char detail[64];
        std::snprintf(detail, sizeof detail, "Pack_detail_%02d(440x500).png", c.index);
        EXPECT_STREQ(b.m_Detail, detail);
        EXPECT_STREQ(b.m_Package_Sheet, c.package);
        EXPECT_EQ(engine::Point(b.m_fPackage_X, b.m_fPackage_Y), engine::Point(c.package_x, c.package_y));
        // The lid sheet is the same for each row; only the offset on it changes.
        EXPECT_STREQ(b.m_Lid_Sheet, "Eff_PackTap(154x78).png");
        EXPECT_EQ(engine::Point(b.m_fLid_X, b.m_fLid_Y), engine::Point(c.lid_x, c.lid_y));
        EXPECT_STREQ(b.m_Body_Sheet, c.body);
        EXPECT_EQ(engine::Point(b.m_fBody_X, b.m_fBody_Y), engine::Point(c.body_x, c.body_y));
        EXPECT_EQ(b.m_nLid_Type, c.type);
    }
    // Type 7 is beyond the types in the rows above and still yields a usable sheet name, so a
    // caller has a picture to load.
    EXPECT_STREQ(Card_Pack::Lid_Sheet(3), "Eff_PackUpNorm_02(225x78).png");
    EXPECT_STREQ(Card_Pack::Lid_Sheet(7), "Eff_PackUpNorm(225x78).png");
}

// The page is not a count of premium packs. Pack 6 on sale gives 3 whatever else is there, pack 8
// without 6 gives 2, and 27 alone gives 1; other packs, or no products at all, give 0.
TEST(Card_Pack_Diary_Page, ThePremiumPacksOnSaleInAnyOrder) {
    const struct {
        std::vector<int> packs;
        int page;
    } cases[] = {{{27, 8, 6}, 3}, {{6, 27, 8}, 3}, {{8, 27}, 2}, {{27, 8}, 2}, {{27}, 1}, {{0, 1, 29}, 0}, {{}, 0}};
    for (const auto& c : cases) {
        std::vector<SHOP_PRODUCT_INFO> products;
        // Price, card count and mark are the same for each product, so only the pack ids can
        // change the page.
        for (int pack : c.packs) products.push_back({pack, 0, 10, 1, 0});
        EXPECT_EQ(Card_Pack::Diary_Page(products), c.page) << ::testing::PrintToString(c.packs);
    }
}

// ---- the product-list reply -------------------------------------------------------------

class Card_Pack_Replies : public card_bag_test::Card_Record {
protected:
    // The flag and the page are saved before the flag is cleared, so that TearDown can put back
    // what was there before the test.
    void SetUp() override {
        Card_Record::SetUp();
        m_Shop_Product = g_CHK_Shop_Product;
        m_Diary_Page = g_Info.m_Diary_Page;
        g_CHK_Shop_Product = 0;
    }
    // Undoes SetUp in reverse: this class's two globals first, the card record last.
    void TearDown() override {
        g_CHK_Shop_Product = m_Shop_Product;
        g_Info.m_Diary_Page = m_Diary_Page;
        Card_Record::TearDown();
    }

private:
    // The saved value of g_CHK_Shop_Product, which is a loaded flag and not a product.
    int m_Shop_Product = 0;
    int m_Diary_Page = 0;
};

// Fields in wire order: pack, jewels, coins, cards, mark. Pack 27 thus costs 5 jewels and pack 0
// costs 1000 coins.
const std::vector<Product> kOnSale = {{27, 5, 0, 1, 3}, {6, 30, 0, 5, 2}, {0, 0, 1000, 1, 0}};

// One old product is put in first, so a list of exactly three afterwards shows that the reply
// replaces the records and does not append to them.
TEST_F(Card_Pack_Replies, AProductListReplacesTheRecordsInTheServersOrder) {
    Sell({{1, 1, 1, 1, 1}});
    // Sell sets this flag to 1 itself; without the reset the check at the end would pass even if
    // Commit never touched it.
    g_CHK_Shop_Product = 0;
    Reply_Of r(Sample_Cards::Product_List_Bytes(0, kOnSale));
    Card_Pack_Reply::Product_List t;
    Card_Pack_Reply::Read(r.reply, t);
    ASSERT_FALSE(r.reply.Malformed());
    Card_Pack_Reply::Commit(t);
    const std::vector<SHOP_PRODUCT_INFO> products = Card_Pack::Products();
    ASSERT_EQ(products.size(), 3u);
    // The coin price is stored first although the jewel price comes first on the wire.
    const int expected[3][5] = {{27, 0, 5, 1, 3}, {6, 0, 30, 5, 2}, {0, 1000, 0, 1, 0}};
    for (int j = 0; j < 3; ++j) {
        const SHOP_PRODUCT_INFO& p = products[static_cast<size_t>(j)];
        EXPECT_EQ((std::vector<int>{p.m_Pack_ID, p.m_Money_Price, p.m_Star_Price, p.m_Card_Count, p.m_Mark}),
                  (std::vector<int>(expected[j], expected[j] + 5)))
            << j;
    }
    EXPECT_EQ(g_CHK_Shop_Product, 1);
    // Packs 27 and 6 are on sale without 8, and 6 decides the page.
    EXPECT_EQ(g_Info.m_Diary_Page, 3);
}

// An empty list is still a valid answer: it clears the old product, marks the list as loaded and
// resets the diary page. A negative count is treated the same way and is not malformed. A nonzero
// result leaves all three as they were.
TEST_F(Card_Pack_Replies, EmptyRefusedAndNegativeLists) {
    const struct {
        const char* name;
        std::string reply;
        bool committed;
    } cases[] = {
        {"count 0", Sample_Cards::Product_List_Bytes(0, {}), true},
        {"negative count", Sample_Cards::Product_List_Bytes(0, {}, -5), true},
        {"result 1", Sample_Cards::Product_List_Bytes(1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sell({{1, 1, 1, 1, 1}});
        g_CHK_Shop_Product = 0;
        // Page 2 differs from the 0 that an empty list gives, so both a reset and an untouched
        // page can be recognised.
        g_Info.m_Diary_Page = 2;
        Reply_Of r(c.reply);
        Card_Pack_Reply::Product_List t;
        Card_Pack_Reply::Read(r.reply, t);
        EXPECT_FALSE(r.reply.Malformed());
        Card_Pack_Reply::Commit(t);
        EXPECT_EQ(Card_Pack::Products().size(), c.committed ? 0u : 1u);
        EXPECT_EQ(g_CHK_Shop_Product, c.committed ? 1 : 0);
        EXPECT_EQ(g_Info.m_Diary_Page, c.committed ? 0 : 2);
    }
}

TEST_F(Card_Pack_Replies, AProductListCutAnywhereIsMalformed) {
    const std::string whole = Sample_Cards::Product_List_Bytes(0, kOnSale);
    // Declared lengths short of the whole, and a count above the products carried.
    std::vector<std::string> replies;
    // Drops the 4-byte head and frames the first n - 4 payload bytes anew, so the frame itself is
    // complete and only its content ends early. The loop starts with one payload byte and stops
    // one byte short of the whole.
    for (size_t n = 5; n < whole.size(); ++n) replies.push_back(Peer_Frame(111).raw(whole.substr(4, n - 4)).Bytes());
    // Announces a million products but carries three, so the read has to end at the data and not
    // trust the count.
    replies.push_back(Sample_Cards::Product_List_Bytes(0, kOnSale, 1000000));
    for (const std::string& bytes : replies) {
        Reply_Of r(bytes);
        Card_Pack_Reply::Product_List t;
        Card_Pack_Reply::Read(r.reply, t);
        EXPECT_TRUE(r.reply.Malformed()) << bytes.size();
        // The products read before the cut must not remain, or a partial list could be committed.
        EXPECT_TRUE(t.m_Products.empty()) << bytes.size();
    }
}

// ---- the purchase reply -------------------------------------------------------------------

std::vector<SHOP_PRODUCT_INFO> Products(const std::vector<int>& cardCounts) {
    // Each product's pack id is its position, and the prices are fillers: for these tests only the
    // card count matters.
    std::vector<SHOP_PRODUCT_INFO> v;
    for (size_t i = 0; i < cardCounts.size(); ++i) v.push_back({static_cast<int>(i), 0, 10, cardCounts[i], 0});
    return v;
}

// Ids and kinds run in step but never coincide, as in {900, 2}, {901, 3}, so swapped fields or a
// wrong order would show.
std::vector<Won> Won_Cards(int n, int firstId = 900) {
    std::vector<Won> v;
    for (int k = 0; k < n; ++k) v.push_back({firstId + k, k + 2});
    return v;
}

// The number of cards to read comes from the product that the reply's index points to: index 1
// with counts {1, 5} means five cards, and four carried are malformed. With a count of seven all
// seven must be present although only five are kept. An index of -1, or of 2 in a list of two, has
// no product and makes the reply malformed.
TEST_F(Card_Pack_Replies, APurchaseReadsAsManyCardsAsTheEchoedProductHolds) {
    const struct {
        const char* name;
        std::string reply;
        std::vector<int> counts;  // cards of the products on sale
        bool malformed;
        int read;  // cards kept
    } cases[] = {
        {"five of product 1", Sample_Cards::Buy_Bytes(0, 10, 20, 1, Won_Cards(5)), {1, 5}, false, 5},
        {"one of product 0", Sample_Cards::Buy_Bytes(0, 10, 20, 0, Won_Cards(1)), {1, 5}, false, 1},
        {"seven read, five kept", Sample_Cards::Buy_Bytes(0, 10, 20, 0, Won_Cards(7)), {7}, false, 5},
        {"a negative card count", Sample_Cards::Buy_Bytes(0, 10, 20, 0), {-3}, false, 0},
        {"echo past the list", Sample_Cards::Buy_Bytes(0, 10, 20, 2, Won_Cards(1)), {1, 5}, true, 0},
        {"negative echo", Sample_Cards::Buy_Bytes(0, 10, 20, -1, Won_Cards(1)), {1, 5}, true, 0},
        {"fewer cards than the product holds", Sample_Cards::Buy_Bytes(0, 10, 20, 1, Won_Cards(4)), {1, 5}, true, 0},
        {"seven announced, five carried", Sample_Cards::Buy_Bytes(0, 10, 20, 0, Won_Cards(5)), {7}, true, 0},
        {"balances cut", Peer_Frame(17).u8(0).i32(10).Bytes(), {1}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply_Of r(c.reply);
        Card_Pack_Reply::Buy t;
        Card_Pack_Reply::Read(r.reply, Products(c.counts), t);
        EXPECT_EQ(r.reply.Malformed(), c.malformed);
        // A malformed reply promises nothing about the fields of t, so only the flag is checked.
        if (c.malformed) continue;
        // Stops here on a wrong count, since the loops below index the arrays by it.
        ASSERT_EQ(t.m_Card_Count, c.read);
        for (int k = 0; k < c.read; ++k) {
            EXPECT_EQ(t.m_UID[k], 900 + k);
            EXPECT_EQ(t.m_Kind[k], k + 2);
        }
        // Places without a card hold -1, so they can't be taken for a real id.
        for (int k = c.read; k < Card_Pack::kCards_Max; ++k) EXPECT_EQ(t.m_UID[k], -1);
    }
}

// A nonzero result is complete without balances or cards, so it must not count as malformed, and
// committing it must change nothing.
TEST_F(Card_Pack_Replies, RefusalsReadNothingAfterTheResult) {
    for (int result : {1, 2, 7}) {
        Reply_Of r(Sample_Cards::Buy_Bytes(result));
        Card_Pack_Reply::Buy t;
        Card_Pack_Reply::Read(r.reply, Products({1}), t);
        EXPECT_FALSE(r.reply.Malformed()) << result;
        // A balance set just before Commit makes any write to it visible.
        g_Info.Set_Money(77);
        Card_Pack_Reply::Commit(t);
        EXPECT_EQ(g_Info.Get_Money(), 77) << result;
        EXPECT_EQ(Own_Cards::Count(), 0) << result;
    }
}

// Cards are appended while there is room: 10 owned with capacity 12 puts the first two at 10 and
// 11, and the other three get position -1. The new balances are stored even when the bag takes
// none of the cards.
TEST_F(Card_Pack_Replies, BoughtCardsFollowTheOwnedOnesUntilTheBagIsFull) {
    const struct {
        const char* name;
        int owned, capacity;
        std::vector<int> positions;
    } cases[] = {
        {"room for all", 10, 20, {10, 11, 12, 13, 14}},
        {"room for two", 10, 12, {10, 11, -1, -1, -1}},
        {"a full bag", 12, 12, {-1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        card_bag_test::Own(card_bag_test::Cards(c.owned), c.capacity);
        // The reply is filled by hand, so this covers Commit apart from the decoding.
        Card_Pack_Reply::Buy t;
        t.m_Result = 0;
        t.m_Money = 300;
        t.m_Star = 4;
        t.m_Card_Count = 5;
        for (int k = 0; k < 5; ++k) {
            t.m_UID[k] = 900 + k;
            t.m_Kind[k] = k + 2;
        }
        Card_Pack_Reply::Commit(t);
        EXPECT_EQ(std::vector<int>(t.m_Pos, t.m_Pos + 5), c.positions);
        EXPECT_EQ(g_Info.Get_Money(), 300);
        EXPECT_EQ(g_Info.Get_Star(), 4);
        const std::vector<OWN_CHAR_INFO> owned = Own_Cards::Snapshot();
        ASSERT_LE(static_cast<int>(owned.size()), c.capacity);
        // The cards owned before keep their places.
        for (int i = 0; i < c.owned; ++i) EXPECT_EQ(owned[static_cast<size_t>(i)].m_Unique_ID, 100 + i) << i;
        for (int k = 0; k < 5; ++k) {
            // A card that was not stored has position -1, which must not be used as an index.
            if (c.positions[static_cast<size_t>(k)] < 0) continue;
            const OWN_CHAR_INFO& card = owned[static_cast<size_t>(c.positions[static_cast<size_t>(k)])];
            EXPECT_EQ(card.m_Unique_ID, 900 + k);
            EXPECT_EQ(card.m_CHAR_Index, k + 2);
            // The purchase gives no level, and a bought card starts at 0.
            EXPECT_EQ(card.m_Lv, 0);
        }
    }
}

// A refused card uses up no place: kinds -1 and 70000 are skipped, so the third card lands at
// position 0 and not 2, and its id 902 is the only one in the bag.
TEST_F(Card_Pack_Replies, ACardOfADefinitionOutsideTheRecordIsNotStored) {
    card_bag_test::Own({}, 20);
    Card_Pack_Reply::Buy t;
    t.m_Result = 0;
    t.m_Card_Count = 3;
    const int kinds[3] = {-1, 70000, 4};
    for (int k = 0; k < 3; ++k) {
        t.m_UID[k] = 900 + k;
        t.m_Kind[k] = kinds[k];
    }
    Card_Pack_Reply::Commit(t);
    EXPECT_EQ(std::vector<int>(t.m_Pos, t.m_Pos + 3), (std::vector<int>{-1, -1, 0}));
    ASSERT_EQ(Own_Cards::Count(), 1);
    EXPECT_EQ(Own_Cards::Snapshot()[0].m_Unique_ID, 902);
}

}  // namespace
}  // namespace card_screen_test
