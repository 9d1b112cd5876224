// The card-pack shop on screen against the loopback game server: the exact
// bytes of the product-list (111) and purchase (17) requests, what each reply
// result shows, the list with its scrolling, badges and detail page, the ways
// out and the alarm box's answers.
#include "Card_Pack_Replies.h"
#include "Menu_Ex.h"
#include "Own_Cards.h"
#include "Scene_CHAR_Book.h"
#include "Scene_CHAR_Buy.h"
#include "Scene_CHAR_Diary.h"
#include "Scene_Logo.h"
#include "Scene_Select.h"
#include "Scene_Util_Effect_Card.h"
#include "card_screen_fixture.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "peers/Sample_Cards.h"

namespace card_screen_test {
namespace {

using peers::Peer_Frame;
using peers::Peer_Reply;
using peers::Sample_Cards;
using Product = Sample_Cards::Product;

enum { BUY = 17, LIST = 111 };
// The shop's buttons as card_bag_test::Button counts them: in the popups, and in the main menu.
enum { YES = 0, NO = 1, CLOSE = 0 };
enum { MAIN_BACK = 0, MAIN_BAG = 1, MAIN_DIARY = 2 };

class Card_Shop : public Card_Screen<Scene_CHAR_Book> {
protected:
    void SetUp() override {
        Card_Screen::SetUp();
        card_bag_test::Own(card_bag_test::Cards(4), 20);
    }
    Scene_CHAR_Book* Shop() { return m_pScreen; }
    // The buy (or detail) item of product t.
    engine::MenuItem* Pick_Item(int t) {
        Pack_Row_Info& row = t == 0 ? Shop()->m_Top_Row : Shop()->m_pRow_List[t - 1];
        return static_cast<engine::MenuItem*>(row.m_pMenu_Pick->getChildren()[0]);
    }
    engine::MenuItem* Detail_Item(int t) {
        Pack_Row_Info& row = t == 0 ? Shop()->m_Top_Row : Shop()->m_pRow_List[t - 1];
        return static_cast<engine::MenuItem*>(row.m_pMenu_Detail->getChildren()[0]);
    }
    // The product list known, the shop open and its list built.
    void Open_With(const std::vector<SHOP_PRODUCT_INFO>& products) {
        Sell(products);
        Open();
        m_Kit.frame();
    }
    void Tap_Main(int button) { Tap_Item(card_bag_test::Button(Shop()->m_pMenu_Main, static_cast<size_t>(button))); }
    bool Input() const { return m_pScreen->m_bTouch_Enable == 1 && m_pScreen->m_pMenu_Main->isEnabled(); }
};

// Products of pack ids 0, 2, 6, 27, 8: a coin pack, then jewel packs of 5, 5, 1 and 1 cards.
const std::vector<SHOP_PRODUCT_INFO> kSale = {
    {0, 1000, 0, 1, 0}, {2, 0, 10, 5, 1}, {6, 0, 30, 5, 2}, {27, 0, 5, 1, 3}, {8, 0, 20, 1, 4}};

// ---- the product list -------------------------------------------------------------------

TEST_F(Card_Shop, AFirstVisitAsksForTheListAndBuildsItOnce) {
    Serve();
    peers::Sample_Cards().Install(m_Peer);
    Open();
    ASSERT_FALSE(Input());
    Exchanged(0);
    const auto requests = m_Peer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].m_Frame, Player_Request(LIST, {}));
    EXPECT_EQ(g_CHK_Shop_Product, 1);
    EXPECT_EQ(Card_Pack::Products().size(), 5u);
    EXPECT_EQ(Shop()->m_nRow_Count, 4);
    EXPECT_EQ(Shop()->m_nList_Rebuild.load(), 0);
    EXPECT_TRUE(Input());
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());

    // A new pack shop in the same login shows the list without asking.
    Open();
    m_Kit.frame();
    EXPECT_EQ(Shop()->m_nRow_Count, 4);
    EXPECT_TRUE(Input());
    EXPECT_EQ(m_Peer.Requests().size(), 1u);
}

TEST_F(Card_Shop, AListRefusedOrEmptyLeavesAUsableScreen) {
    const struct {
        const char* name;
        std::string reply;
        int known;  // g_CHK_Shop_Product afterwards
    } cases[] = {{"refused", Sample_Cards::Product_List_Bytes(1), 0},
                 {"empty", Sample_Cards::Product_List_Bytes(0), 1}};
    Serve();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_CHK_Shop_Product = 0;
        Answer(LIST, c.reply);
        const size_t before = m_Peer.Requests().size();
        Open();
        Exchanged(before);
        m_Kit.frames(3);
        EXPECT_EQ(g_CHK_Shop_Product, c.known);
        EXPECT_EQ(Shop()->m_Top_Row.m_pSprite, nullptr);
        EXPECT_TRUE(Input());
        EXPECT_FALSE(Alarm_Open());
    }
}

TEST_F(Card_Shop, AListCutShortOpensTheInformationErrorAndRetryAsksAgain) {
    Serve();
    const std::string whole = Sample_Cards::Product_List_Bytes(0, {{2, 10, 0, 5, 1}, {6, 30, 0, 5, 2}});
    Answer(LIST, Peer_Frame(LIST).raw(whole.substr(4, 20)).Bytes());
    Open();
    Exchanged(0);
    ASSERT_TRUE(Alarm_Open());
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), 3);
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), LIST);
    EXPECT_FALSE(Input());
    EXPECT_TRUE(Card_Pack::Products().empty());
    EXPECT_EQ(g_CHK_Shop_Product, 0);

    Answer(LIST, whole);
    // Only the reconnect box (kind 0) offers the player a retry; the shop answers it alike for every kind.
    gp_Util_Alarm_Box->setVisible(false);
    Shop()->Result_Alarm_Box(LIST, 1);
    Exchanged(1);
    EXPECT_EQ(m_Peer.Requests()[1].m_Frame, Player_Request(LIST, {}));
    EXPECT_EQ(Shop()->m_nRow_Count, 1);
    EXPECT_TRUE(Input());
}

// ---- the list on screen -------------------------------------------------------------------

TEST_F(Card_Shop, RowsPriceBadgesAndWhatScrolls) {
    const struct {
        const char* name;
        size_t products;
        bool scrolls;
    } cases[] = {{"one product", 1, false}, {"four products", 4, false}, {"five products", 5, true}};
    const float sy = engine::Director::instance().getWinSize().height / 800.f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open_With(std::vector<SHOP_PRODUCT_INFO>(kSale.begin(), kSale.begin() + static_cast<long>(c.products)));
        ASSERT_EQ(Shop()->m_nRow_Count, static_cast<int>(c.products) - 1);
        if (c.products == 1) continue;
        const engine::Rect first = Shop()->m_pRow_List[0].m_pSprite->boundingBox();
        const float lower = first.getMinY() + 70.f * sy;
        EXPECT_FLOAT_EQ(Shop()->m_fList_Top_Limit, lower);
        // Drag up by far more than the list: the first row's centre stops at the upper bound, or never moves.
        const engine::Point from(first.getMidX(), first.getMidY());
        m_Kit.drag(engine::Director::instance().convertToUI(from),
                   engine::Director::instance().convertToUI(engine::Point(from.x, from.y + 600.f)), 6);
        const float centre = Shop()->m_pRow_List[0].m_pSprite->getPosition().y;
        if (c.scrolls) {
            EXPECT_FLOAT_EQ(Shop()->m_fList_Bottom_Limit, lower + 140.f * sy * 0.55f);
            EXPECT_FLOAT_EQ(centre, Shop()->m_fList_Bottom_Limit);
        } else {
            EXPECT_FLOAT_EQ(centre, from.y);
        }
    }
    // Five products: the badges of marks 1 to 4, the prices of the coin and the jewel products.
    const Pack_Row_Info& top = Shop()->m_Top_Row;
    EXPECT_EQ(top.m_pMark, nullptr);
    EXPECT_STREQ(top.m_pPrice_Label->getString(), "1000");
    EXPECT_FLOAT_EQ(top.m_fPrice_X, 0.83f);
    EXPECT_STREQ(Shop()->m_pRow_List[0].m_pPrice_Label->getString(), "10");
    EXPECT_FLOAT_EQ(Shop()->m_pRow_List[0].m_fPrice_X, 0.86f);
    const engine::Rect cells[4] = {{0, 0, 54, 40}, {54, 0, 54, 40}, {0, 40, 54, 40}, {54, 40, 54, 40}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(Shop()->m_pRow_List[i].m_pMark, nullptr) << i;
        EXPECT_EQ(Shop()->m_pRow_List[i].m_pMark->getTextureRect(), cells[i]) << i;
    }
}

TEST_F(Card_Shop, RowButtonsWorkOnlyInsideTheWindowAndPacksWithoutARecord) {
    std::vector<SHOP_PRODUCT_INFO> sale = kSale;
    sale.push_back({30, 0, 0, 1, 5});  // no pack record, no price, mark 5
    Open_With(sale);
    const float h = engine::Director::instance().getWinSize().height;
    for (int i = 0; i < Shop()->m_nRow_Count; ++i) {
        const engine::Rect box = Shop()->m_pRow_List[i].m_pSprite->boundingBox();
        const float at = box.getMinY() + 0.2f * box.size.height;
        const bool inside = at <= 0.72f * h && at >= 0.1f * h;
        EXPECT_EQ(Shop()->m_pRow_List[i].m_pMenu_Pick->isEnabled(), inside && i < 4) << i;
        EXPECT_EQ(Shop()->m_pRow_List[i].m_pMenu_Detail->isEnabled(), inside && i < 4) << i;
    }
    const Pack_Row_Info& bare = Shop()->m_pRow_List[4];
    EXPECT_EQ(bare.m_pMark, nullptr);
    EXPECT_STREQ(bare.m_pPrice_Label->getString(), "");
    EXPECT_FALSE(bare.m_pMenu_Pick->isVisible());
    // Scrolled up into the window it stays without buttons.
    const engine::Rect first = Shop()->m_pRow_List[0].m_pSprite->boundingBox();
    const engine::Point from(first.getMidX(), first.getMidY());
    m_Kit.drag(engine::Director::instance().convertToUI(from),
               engine::Director::instance().convertToUI(engine::Point(from.x, from.y + 600.f)), 6);
    EXPECT_FALSE(bare.m_pMenu_Pick->isEnabled());
    EXPECT_TRUE(Shop()->m_pRow_List[3].m_pMenu_Pick->isEnabled());
    EXPECT_FALSE(Shop()->m_pRow_List[0].m_pMenu_Pick->isEnabled());
}

TEST_F(Card_Shop, ARowKeepsItsButtonsUpToTheTopOfTheWindow) {
    std::vector<SHOP_PRODUCT_INFO> sale = kSale;
    sale.push_back({2, 0, 10, 5, 0});  // five rows: the list scrolls far enough
    Open_With(sale);
    const float h = engine::Director::instance().getWinSize().height;
    // Row 0 dragged up until its button line (a fifth up its strip) lies just
    // below, then just above, 72 % of the height.
    for (const float off : {-3.f, 3.f}) {
        SCOPED_TRACE(off);
        const engine::Rect box = Shop()->m_pRow_List[0].m_pSprite->boundingBox();
        const float at = box.getMinY() + 0.2f * box.size.height;
        const engine::Point from(box.getMidX(), box.getMidY());
        const engine::Point to(from.x, from.y + (0.72f * h + off - at));
        m_Kit.drag(engine::Director::instance().convertToUI(from), engine::Director::instance().convertToUI(to), 4);
        const engine::Rect moved = Shop()->m_pRow_List[0].m_pSprite->boundingBox();
        ASSERT_NEAR(moved.getMinY() + 0.2f * moved.size.height, 0.72f * h + off, 0.01f);
        EXPECT_EQ(Shop()->m_pRow_List[0].m_pMenu_Pick->isEnabled(), off < 0);
        EXPECT_EQ(Shop()->m_pRow_List[0].m_pMenu_Detail->isEnabled(), off < 0);
        EXPECT_TRUE(Shop()->m_pRow_List[1].m_pMenu_Pick->isEnabled());
    }
}

TEST_F(Card_Shop, TheDetailPopupShowsOnlyTheLastPackAsked) {
    Open_With(kSale);
    Tap_Item(Detail_Item(0));
    m_Kit.seconds(0.25f);
    Press(Shop()->m_pPopup_Pack_Info, CLOSE);
    EXPECT_TRUE(Input());
    Tap_Item(Detail_Item(2));
    ASSERT_TRUE(Shop()->m_pPopup_Pack_Info->isVisible());
    EXPECT_TRUE(Shop()->m_pDimmer->isVisible());
    EXPECT_FALSE(Input());
    const auto pictures = engine::TestKit::findAllByPicture(Shop()->m_pPopup_Pack_Info, "Pack_detail_06(440x500).png");
    EXPECT_EQ(pictures.size(), 1u);
    EXPECT_EQ(engine::TestKit::findByPicture(Shop()->m_pPopup_Pack_Info, "Pack_detail_00(440x500).png"), nullptr);
    Press(Shop()->m_pPopup_Pack_Info, CLOSE);
    EXPECT_FALSE(Shop()->m_pPopup_Pack_Info->isVisible());
    EXPECT_FALSE(Shop()->m_pDimmer->isVisible());
    EXPECT_TRUE(Input());
}

// ---- the purchase -------------------------------------------------------------------------

TEST_F(Card_Shop, ABuySendsThePackIdAndTheReplyAppendsTheCards) {
    Serve();
    Sample_Cards server;
    server.m_Cards = {{100, 0, 0}, {101, 1, 0}, {102, 2, 0}, {103, 3, 0}};
    server.m_Star = 40;
    server.Install(m_Peer);
    Open_With(kSale);
    Tap_Item(Pick_Item(2));
    EXPECT_FALSE(Input());
    Exchanged(0);
    // The pack id of product 2, not the product's place in the list.
    EXPECT_EQ(m_Peer.Requests()[0].m_Frame, Player_Request(BUY, {6}));
    EXPECT_EQ(g_Info.Get_Star(), 10);
    EXPECT_EQ(g_Info.Get_Money(), 23800);
    const std::vector<OWN_CHAR_INFO> owned = Own_Cards::Snapshot();
    ASSERT_EQ(owned.size(), 9u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(owned[static_cast<size_t>(4 + k)].m_Unique_ID, 6001 + k) << k;
        EXPECT_EQ(Shop()->m_nCard_Pos[k], 4 + k) << k;
        EXPECT_EQ(Shop()->m_nCard_UID[k], 6001 + k) << k;
    }
    EXPECT_EQ(Shop()->m_nProduct_Index, 2);
    EXPECT_TRUE(Shop()->m_bOpening);
    EXPECT_STREQ(Shop()->m_pStar_Label->getString(), "10");
}

TEST_F(Card_Shop, EachPurchaseResult) {
    const struct {
        const char* name;
        std::string reply;
        bool money_popup, jewel_popup;
        bool input;  // the screen usable again at once
    } cases[] = {
        {"too few coins", Sample_Cards::Buy_Bytes(1), true, false, false},
        {"too few jewels", Sample_Cards::Buy_Bytes(2), false, true, false},
        {"another refusal", Sample_Cards::Buy_Bytes(9), false, false, true},
    };
    Serve();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(BUY, c.reply);
        Open_With(kSale);
        const size_t before = m_Peer.Requests().size();
        Tap_Item(Pick_Item(1));
        Exchanged(before);
        m_Kit.seconds(0.25f);
        EXPECT_EQ(Shop()->m_pPopup_Money->isVisible(), c.money_popup);
        EXPECT_EQ(Shop()->m_pPopup_Jewel->isVisible(), c.jewel_popup);
        EXPECT_EQ(Input(), c.input);
        EXPECT_EQ(Shop()->m_pDimmer->isVisible(), !c.input);
        EXPECT_EQ(g_Info.Get_Star(), 40);
        EXPECT_EQ(Own_Cards::Count(), 4);
        EXPECT_FALSE(Shop()->m_bOpening);
        if (c.jewel_popup) Press(Shop()->m_pPopup_Jewel, NO);
        if (c.money_popup) Press(Shop()->m_pPopup_Money, NO);
        EXPECT_TRUE(Input());
        EXPECT_FALSE(Shop()->m_pDimmer->isVisible());
    }
}

TEST_F(Card_Shop, TestsBeforeBuyingSendNothing) {
    Serve();
    const struct {
        const char* name;
        int owned;
        int money, star;
        int product;
        engine::Layer* Scene_CHAR_Book::*popup;
    } cases[] = {
        {"bag too small", 16, 99999, 999, 1, &Scene_CHAR_Book::m_pPopup_Shortage},
        {"too few coins", 4, 999, 999, 0, &Scene_CHAR_Book::m_pPopup_Money},
        {"too few jewels", 4, 99999, 9, 1, &Scene_CHAR_Book::m_pPopup_Jewel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        card_bag_test::Own(card_bag_test::Cards(c.owned), 20);
        g_Info.Set_Money(c.money);
        g_Info.Set_Star(c.star);
        Open_With(kSale);
        Tap_Item(Pick_Item(c.product));
        m_Kit.seconds(0.25f);
        EXPECT_TRUE((Shop()->*c.popup)->isVisible());
        EXPECT_TRUE(Shop()->m_pDimmer->isVisible());
        EXPECT_FALSE(Input());
        // The shortage popup's one button; No in the others.
        Press(Shop()->*c.popup, c.popup == &Scene_CHAR_Book::m_pPopup_Shortage ? YES : NO);
        EXPECT_TRUE(Input());
        EXPECT_FALSE((Shop()->*c.popup)->isVisible());
    }
    // A product without a price leaves the screen as it was.
    Open_With({{0, 0, 0, 1, 0}});
    Tap_Item(Pick_Item(0));
    EXPECT_TRUE(Input());
    EXPECT_FALSE(Shop()->m_pDimmer->isVisible());
    m_Kit.frames(3);
    EXPECT_TRUE(m_Peer.Requests().empty());
}

TEST_F(Card_Shop, AFailedPurchaseRetriesTheSamePackOrGivesUp) {
    Serve();
    m_Peer.On(BUY, [](const peers::Peer_Request&) { return Peer_Reply::Close(); });
    Open_With(kSale);
    Tap_Item(Pick_Item(3));
    Exchanged(0);
    ASSERT_TRUE(Alarm_Open());
    EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), BUY);
    EXPECT_TRUE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
    EXPECT_FALSE(Input());

    // Only the reconnect box (kind 0) offers the player a retry; the shop answers it alike for every kind.
    gp_Util_Alarm_Box->setVisible(false);
    Shop()->Result_Alarm_Box(BUY, 1);
    Exchanged(1);
    const auto requests = m_Peer.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].m_Frame, requests[0].m_Frame);
    EXPECT_EQ(requests[1].m_Frame, Player_Request(BUY, {27}));

    // The box of the second failure: its one button gives up.
    ASSERT_TRUE(Alarm_Open());
    Press(gp_Util_Alarm_Box->Get_Version());
    m_pScreen = nullptr;
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
    EXPECT_EQ(Own_Cards::Count(), 0);
}

// ---- the ways out -------------------------------------------------------------------------

TEST_F(Card_Shop, WaysOut) {
    g_Back_Scene_ID_CHAR_Book = 7;
    g_Back_Scene_ID_CHAR_Buy = 3;
    g_CHK_Game_Result = 1;
    // The back key returns to the remembered scene and keeps the flag from the result screen.
    Open_With(kSale);
    m_Kit.backKey();
    m_Kit.frame();
    EXPECT_NE(Running<Scene_CHAR_Buy>(), nullptr);
    EXPECT_EQ(g_CHK_Game_Result, 1);
    EXPECT_EQ(g_Back_Scene_ID_CHAR_Buy, 3);
    // The back button goes to the game selection once after the result screen.
    Open_With(kSale);
    Tap_Main(MAIN_BACK);
    m_Kit.frame();
    EXPECT_NE(Running<Scene_Select>(), nullptr);
    EXPECT_EQ(g_CHK_Game_Result, 0);
    // The bag opens as if entered from where the pack shop returns to.
    g_Back_Scene_ID_CHAR_Book = 4;
    Open_With(kSale);
    Tap_Main(MAIN_BAG);
    m_Kit.frame();
    EXPECT_NE(Running<Scene_CHAR_Buy>(), nullptr);
    EXPECT_EQ(g_Back_Scene_ID_CHAR_Buy, 4);
    // The diary replaces the shop; no remembered scene changes.
    Open_With(kSale);
    Tap_Main(MAIN_DIARY);
    m_Kit.frame();
    EXPECT_NE(Running<Scene_CHAR_Diary>(), nullptr);
    EXPECT_EQ(g_Back_Scene_ID_CHAR_Book, 4);
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 4);
    m_pScreen = nullptr;
}

TEST_F(Card_Shop, ShortageYesOpensTheShopOnItsTabAndComesBackToAListWithoutARequest) {
    Serve();
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        g_Info.Set_Money(tab == 0 ? 10 : 99999);
        g_Info.Set_Star(tab == 0 ? 999 : 1);
        Open_With(kSale);
        Tap_Item(Pick_Item(tab == 0 ? 0 : 1));
        Press(tab == 0 ? Shop()->m_pPopup_Money : Shop()->m_pPopup_Jewel, YES);
        m_Kit.frame();
        Scene_Shop* shop = Running<Scene_Shop>();
        ASSERT_NE(shop, nullptr);
        m_pScreen = nullptr;
        EXPECT_EQ(shop->Get_Tab(), tab);
        EXPECT_EQ(g_Back_Scene_ID_Shop, 8);
        Tap_Item(card_bag_test::Button(shop->Get_Back_Menu(), 0));
        m_Kit.frames(2);
        m_pScreen = Running<Scene_CHAR_Book>();
        ASSERT_NE(m_pScreen, nullptr);
        EXPECT_EQ(m_pScreen->m_nRow_Count, 4);
        EXPECT_TRUE(Input());
    }
    EXPECT_TRUE(m_Peer.Requests().empty());
}

}  // namespace
}  // namespace card_screen_test

namespace card_screen_test {
namespace {

TEST_F(Card_Shop, LeftDuringAPurchaseTheRecordStillGetsTheCards) {
    Serve();
    m_Peer.On(BUY, [](const peers::Peer_Request&) {
        return Peer_Reply::Answer(Sample_Cards::Buy_Bytes(0, 500, 30, 1, {{900, 2}, {901, 3}, {902, 4}, {903, 5}, {904, 6}}))
            .After_Ms(150);
    });
    g_Back_Scene_ID_CHAR_Book = 3;
    Open_With(kSale);
    Scene_CHAR_Book* shop = Shop();
    Tap_Item(Pick_Item(1));
    ASSERT_TRUE(shop->m_Net.Busy());
    m_Kit.backKey();
    m_Kit.frame();
    m_pScreen = nullptr;
    EXPECT_NE(Running<Scene_Select>(), nullptr);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    ASSERT_TRUE(Until([] { return !game_test_fixture::Threads_Busy(); }));
    EXPECT_EQ(Own_Cards::Count(), 9);
    EXPECT_EQ(g_Info.Get_Money(), 500);
    EXPECT_EQ(g_Info.Get_Star(), 30);
    EXPECT_EQ(Own_Cards::Snapshot()[8].m_Unique_ID, 904);
    // The screen part is dropped: nothing opens on the game selection.
    m_Kit.frames(5);
    EXPECT_FALSE(Alarm_Open());
}

}  // namespace
}  // namespace card_screen_test
