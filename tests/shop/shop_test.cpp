// The shop screen: tabs and their touch, the price check, the popups, the gift
// view, the way back, and the coin and Choco exchanges (23, 25) against the
// loopback game server.
#include "shop_fixture.h"

#include "GAME_INFO_TEXT.h"
#include "Menu_Ex.h"
#include "Scene_Logo.h"
#include "Scene_Select.h"
#include "Scene_Shop.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace shop_test {
namespace {

// These tests drive the shop by touch, as a player would, then compare its state, the player
// record and the frames the loopback server received. Most need a tap, time for the popup to grow,
// and a second tap; the helpers keep that order, because a button tapped too early does not act.
class ShopTest : public Shop_Fixture {
protected:
    // Opens the shop as if from scene 3, which is therefore where the back button and the back key
    // lead. The pointer is replaced on each call and not retained, so an earlier shop must not be
    // used through it.
    Scene_Shop* Open(int tab = Scene_Shop::TAB_MONEY, int present = -1) {
        g_Scene_Shop_Tab = tab;
        g_Scene_Shop_Present = present;
        Info::Move_Scene(3, 6);
        m_Kit.frame();
        m_pShop = Running<Scene_Shop>();
        return m_pShop;
    }
    const Shop_Popup::Popup& Popup(int p) const { return m_pShop->Get_Popup(p); }
    bool Open_Popup(int p) const { return Popup(p).m_pNode->isVisible(); }
    // Only that popup (or none) is open.
    void Expect_Only(int p) const {
        // Passing -1 matches no popup, so all must be closed. The dimming layer has to agree:
        // shown exactly when some popup is open.
        for (int i = 0; i < Scene_Shop::POP_COUNT; ++i) EXPECT_EQ(Open_Popup(i), i == p) << "popup " << i;
        EXPECT_EQ(m_pShop->Get_Dim()->isVisible(), p >= 0);
    }
    // A popup's button once the popup has grown, and its closing run out.
    void Press(int p, int button = 0) {
        m_Kit.seconds(0.25f);
        Tap(Popup(p).m_pButton[button]);
        m_Kit.seconds(0.3f);
    }
    // The tabs are sprites, not menu items, so the touch goes straight to their position.
    void Tap_Tab(int tab) {
        engine::Sprite* s = m_pShop->Get_Tab_Sprite(tab);
        m_Kit.tapAtGL(s->getPosition());
    }
    // Needs enough jewels for the row: with too few the shortage popup opens instead, and the
    // confirm button pressed here would not be there. It handles the coin and Choco tabs only.
    void Buy(int tab, int row) {
        Tap(m_pShop->Get_Product(tab, row));
        m_Kit.seconds(0.3f);
        Press(tab == Scene_Shop::TAB_MONEY ? Scene_Shop::POP_MONEY_CONFIRM : Scene_Shop::POP_CHOCO_CONFIRM);
    }
    // Frames until the shop's request ended and its outcome was shown.
    void Settle() {
        // Asking for a running shop first keeps the stored pointer from being followed after the
        // shop has gone. The frames after it let a popup or an alarm appear.
        Until([this] { return !Running<Scene_Shop>() || !m_pShop->Request_Running(); });
        m_Kit.frames(3);
    }
    static std::string Text(int slot, int a) {
        char t[256];
        g_TEXT.Format_Text(t, sizeof t, slot, a);
        return t;
    }

    Scene_Shop* m_pShop = nullptr;
};

// A tab outside 0 to 2, such as 7 or -1, falls back to tab 0. The layer, the menu and the picture
// of each tab must agree on which one is selected.
TEST_F(ShopTest, OpensOnTheOpenersTabWithOneTabSelected) {
    const struct {
        int asked, shown;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 0}, {-1, 0}};
    for (const auto& c : cases) {
        ASSERT_NE(Open(c.asked), nullptr);
        EXPECT_EQ(m_pShop->Get_Tab(), c.shown) << c.asked;
        for (int t = 0; t < Scene_Shop::TAB_COUNT; ++t) {
            const bool on = t == c.shown;
            EXPECT_EQ(m_pShop->Get_Tab_Layer(t)->isVisible(), on) << t;
            EXPECT_EQ(m_pShop->Get_Tab_Menu(t)->isEnabled(), on) << t;
            // The sheet has two pictures of height 36 for each tab, selected first. Tab 1 is cut
            // at 72 when selected and at 108 when not.
            EXPECT_FLOAT_EQ(m_pShop->Get_Tab_Sprite(t)->getTextureRect().origin.y, 36.f * (2 * t + (on ? 0 : 1))) << t;
        }
        EXPECT_TRUE(m_pShop->Is_Active());
        // The payment button is built but never offered.
        ASSERT_NE(m_pShop->Get_Payment_Button(), nullptr);
        EXPECT_FALSE(m_pShop->Get_Payment_Button()->getParent()->isVisible());
        Expect_Only(-1);
    }
}

TEST_F(ShopTest, TabTouchesSwitchOnlyWhileTheShopIsActive) {
    Open(Scene_Shop::TAB_MONEY);
    Tap_Tab(Scene_Shop::TAB_CHOCO);
    EXPECT_EQ(m_pShop->Get_Tab(), Scene_Shop::TAB_CHOCO);
    // Click counts add up over the whole test, so each check includes the earlier taps.
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1);
    // The selected tab again: a click and nothing else.
    Tap_Tab(Scene_Shop::TAB_CHOCO);
    EXPECT_EQ(m_pShop->Get_Tab(), Scene_Shop::TAB_CHOCO);
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 2);
    EXPECT_TRUE(m_pShop->Get_Tab_Layer(Scene_Shop::TAB_CHOCO)->isVisible());

    // Under a popup neither the tabs nor the back button answer.
    g_Info.Set_Star(0);
    // With no jewels the tap ends in the shortage popup, which takes the shop's input away.
    Tap(m_pShop->Get_Product(Scene_Shop::TAB_CHOCO, 0));
    m_Kit.seconds(0.3f);
    Expect_Only(Scene_Shop::POP_SHORTAGE);
    Tap_Tab(Scene_Shop::TAB_MONEY);
    EXPECT_EQ(m_pShop->Get_Tab(), Scene_Shop::TAB_CHOCO);
    // The menus are really disabled, not just covered by the popup.
    EXPECT_FALSE(m_pShop->Get_Back_Menu()->isEnabled());
    EXPECT_FALSE(m_pShop->Get_Tab_Menu(Scene_Shop::TAB_CHOCO)->isEnabled());
    // The hardware back key still leaves, for the scene that opened the shop.
    m_Kit.backKey();
    m_Kit.frame();
    EXPECT_NE(Running<Scene_Select>(), nullptr);
}

// Tries both sides of the price. Having exactly the price is enough: 10 jewels buy coin row 0 and
// 9 do not.
TEST_F(ShopTest, PriceCheckOpensConfirmOrShortage) {
    struct Case {
        const char* name;
        int tab, row, star;
        int popup;
        const char* text;
    };
    const Case cases[] = {
        {"coins, exactly the price", Scene_Shop::TAB_MONEY, 0, 10, Scene_Shop::POP_MONEY_CONFIRM, "使用10个宝石，\n购买5000个闪电币吗？"},
        {"coins, one jewel short", Scene_Shop::TAB_MONEY, 0, 9, Scene_Shop::POP_SHORTAGE, "宝石不足，马上去宝石商店吗？"},
        {"coins, last row", Scene_Shop::TAB_MONEY, 5, 999, Scene_Shop::POP_MONEY_CONFIRM, "使用500个宝石，\n购买250000个闪电币吗？"},
        {"Choco, exactly the price", Scene_Shop::TAB_CHOCO, 2, 20, Scene_Shop::POP_CHOCO_CONFIRM, "使用20个宝石，\n购买20个巧克力饼干吗？"},
        {"Choco, one short", Scene_Shop::TAB_CHOCO, 4, 74, Scene_Shop::POP_SHORTAGE, "宝石不足，马上去宝石商店吗？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The jewels are set before the shop opens, so it is built and judged with the same count.
        g_Info.Set_Star(c.star);
        Open(c.tab);
        Tap(m_pShop->Get_Product(c.tab, c.row));
        m_Kit.seconds(0.3f);
        Expect_Only(c.popup);
        EXPECT_STREQ(Popup(c.popup).m_pLabel->getString(), c.text);
        // A scale of 1 shows that the opening growth has finished, as the cancel button needs.
        EXPECT_FLOAT_EQ(Popup(c.popup).m_pNode->getScale(), 1.f);
        EXPECT_FALSE(m_pShop->Is_Active());
        // Cancel gives the shop back.
        Press(c.popup, 1);
        Expect_Only(-1);
        EXPECT_TRUE(m_pShop->Is_Active());
    }
    EXPECT_EQ(m_Peer.Accepted(), 0);
}

TEST_F(ShopTest, ProductTapsLogTheirTag) {
    // With no jewels every product leads to the shortage popup, and cancelling it frees the shop
    // for the next row, so three taps can follow each other without sending a request.
    g_Info.Set_Star(0);
    Open(Scene_Shop::TAB_MONEY);
    for (int row : {1, 2, 4}) {
        Tap(m_pShop->Get_Product(Scene_Shop::TAB_MONEY, row));
        Press(Scene_Shop::POP_SHORTAGE, 1);
    }
    EXPECT_TRUE(Logged("Callback_List_Money -> 메세지: 1"));
    EXPECT_TRUE(Logged("Callback_List_Money -> 메세지: 2"));
    EXPECT_TRUE(Logged("Callback_List_Money -> 메세지: AA"));
}

// Button 0 of the shortage popup both closes it and switches tabs, so the shop must come back
// active with its menus enabled.
TEST_F(ShopTest, ShortageGoSelectsTheJewelTab) {
    g_Info.Set_Star(0);
    Open(Scene_Shop::TAB_CHOCO);
    Tap(m_pShop->Get_Product(Scene_Shop::TAB_CHOCO, 0));
    m_Kit.seconds(0.3f);
    Press(Scene_Shop::POP_SHORTAGE, 0);
    Expect_Only(-1);
    EXPECT_EQ(m_pShop->Get_Tab(), Scene_Shop::TAB_JEWEL);
    EXPECT_TRUE(m_pShop->Is_Active());
    EXPECT_TRUE(m_pShop->Get_Back_Menu()->isEnabled());
}

// A gift is asked for by the friend's play index in a global. The shop looks it up in the friend
// list, and only a friend found there turns on the gift view.
TEST_F(ShopTest, GiftViewShowsTheFriendOnceAndHidesTheTabs) {
    g_Info.m_Friend_List.Add(Friend_Row(0x01020304, 1, "me", "Tori"));
    g_Info.m_Friend_List.Add(Friend_Row(2002, 9, "f-2", "Mina", "3"));
    Open(Scene_Shop::TAB_JEWEL, 2002);
    // The shop puts the global back to -1 when it takes it, or the next ordinary shop would still
    // be buying for the friend.
    EXPECT_EQ(g_Scene_Shop_Present, -1);
    EXPECT_TRUE(m_pShop->Has_Gift_Friend());
    ASSERT_NE(m_pShop->Get_Gift_Label(), nullptr);
    EXPECT_STREQ(m_pShop->Get_Gift_Label()->getString(), "送给Mina礼物 ");
    EXPECT_NE(engine::TestKit::findByPicture(m_pShop, "tx_t3.png"), nullptr);
    for (int t = 0; t < Scene_Shop::TAB_COUNT; ++t) EXPECT_FALSE(m_pShop->Get_Tab_Sprite(t)->isVisible());
    // A hidden tab must not answer a touch at its old place.
    Tap_Tab(Scene_Shop::TAB_MONEY);
    EXPECT_EQ(m_pShop->Get_Tab(), Scene_Shop::TAB_JEWEL);

    // The next shop opened without a friend is a normal shop; a friend not in the list gives none.
    for (int present : {-1, 4040}) {
        // Open() is avoided because it writes the friend itself. In the first turn nothing is
        // written, so the shop reads what the gift shop left behind.
        g_Scene_Shop_Tab = 0;
        if (present >= 0) g_Scene_Shop_Present = present;
        Info::Move_Scene(2, 6);
        m_Kit.frame();
        m_pShop = Running<Scene_Shop>();
        EXPECT_FALSE(m_pShop->Has_Gift_Friend()) << present;
        // An unknown friend's number is still kept, 4040 here, although no friend was found and
        // the tabs are shown; the two questions have different answers.
        EXPECT_EQ(m_pShop->Get_Present(), present);
        EXPECT_TRUE(m_pShop->Get_Tab_Sprite(0)->isVisible()) << present;
    }
}

TEST_F(ShopTest, BackReturnsToTheOpenerAndLeavesTheRunningShop) {
    Open();
    // The shop's own record of the running instance is checked here, not the engine's running
    // scene that the helper reads.
    ASSERT_EQ(Scene_Shop::Running(), m_pShop);
    EXPECT_EQ(g_Back_Scene_ID_Shop, 3);
    // Relies on the back button being the first child of its menu; the cast does not check it.
    Tap(static_cast<engine::MenuItem*>(m_pShop->Get_Back_Menu()->getChildren().front()));
    // The shop has already given up its place after the tap, so an answer arriving now finds no
    // shop to act on.
    EXPECT_EQ(Scene_Shop::Running(), nullptr);
    m_Kit.frame();
    EXPECT_NE(Running<Scene_Select>(), nullptr);
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1);
}

// ---- requests 23 and 25 -----------------------------------------------------------

TEST_F(ShopTest, ExchangeSendsTheConfirmedRowAndShowsTheServersBalances) {
    struct Case {
        const char* name;
        int tab, row;
        unsigned short type;
        int money, choco, star;     // after
        const char* done;           // the done popup's text
    };
    // The cases share one server, so the second builds on the first: the coins stay at 48800 and
    // the jewels go on from 950 to 850. Changing the order changes the expected numbers.
    const Case cases[] = {
        {"coins row 2", Scene_Shop::TAB_MONEY, 2, 23, 23800 + 25000, 3, 1000 - 50, "购买成功！！\n购买了25000个闪电币"},
        {"Choco row 5", Scene_Shop::TAB_CHOCO, 5, 25, 23800 + 25000, 3 + 100, 1000 - 50 - 100, "购买成功！！\n购买了100个巧克力饼干"},
    };
    m_Sample.m_Star = 1000;
    Serve();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets only the record; the server keeps its own count. In the second case the record says
        // 1000 while the server has 950, and the result of 850, not 900, shows that the server's
        // number wins.
        g_Info.Set_Star(1000);
        Open(c.tab);
        Buy(c.tab, c.row);
        Settle();
        // The payload is the 7-byte prefix and a 4-byte row, so the whole frame has 15 bytes, the
        // number the log line shows.
        EXPECT_EQ(Last_Frame(c.type), Frame(c.type, Prefix() + Le32(c.row)));
        EXPECT_EQ(g_Info.Get_Money(), c.money);
        EXPECT_EQ(g_Info.Get_Choco(), c.choco);
        EXPECT_EQ(g_Info.Get_Star(), c.star);
        const int done = c.type == 23 ? Scene_Shop::POP_MONEY_DONE : Scene_Shop::POP_CHOCO_DONE;
        Expect_Only(done);
        EXPECT_STREQ(Popup(done).m_pLabel->getString(), c.done);
        EXPECT_FALSE(Spinner_Shown());
        EXPECT_FALSE(m_pShop->Is_Active());
        Press(done);
        EXPECT_TRUE(m_pShop->Is_Active());
        // Once handled, the request goes out again only after a new confirmation.
        const size_t sent = Requests_Of(c.type);
        // Starting the request by hand must send nothing, because handling the reply used up the
        // confirmed row. This is what stops a second purchase from one press.
        m_pShop->Start_Request(c.type);
        Settle();
        EXPECT_EQ(Requests_Of(c.type), sent);
        EXPECT_TRUE(m_pShop->Is_Active());
        EXPECT_TRUE(Logged(c.type == 23 ? "PT_CS_SHOP_MONEY : 보낸 메세지 --> 23 (15)" : "PT_CS_SHOP_CHOCO : 보낸 메세지 --> 25 (15)"));
    }
}

// Runs each kind of reply through the same purchase. Kinds of alarm seen here: 0 for no
// connection, 1 for an old version, 2 for an expired login, 3 for an information error or a reply
// that is too short.
TEST_F(ShopTest, ExchangeRepliesAndFaults) {
    struct Case {
        const char* name;
        std::string reply;    // empty: the server refuses connections
        int money, star;      // after
        int popup;            // open after, -1 none
        int alarm;            // alarm kind, -1 none
        bool active;
    };
    // The cut reply has coins but no jewels, and the coins must stay at 23800: balances are taken
    // together or not at all. A refusal with both is complete, so 111 and 44 are stored without a
    // popup.
    const Case cases[] = {
        {"bought", Peer_Frame(23).u8(0).i32(30000).i32(35).Bytes(), 30000, 35, Scene_Shop::POP_MONEY_DONE, -1, false},
        {"refused: the server's balances, no popup", Peer_Frame(23).u8(1).i32(111).i32(44).Bytes(), 111, 44, -1, -1, true},
        {"old version", Peer_Frame(23).u8(255).Bytes(), 23800, 45, -1, 1, false},
        {"information error", Peer_Frame(23).u8(250).Bytes(), 23800, 45, -1, 3, false},
        {"login expired", Peer_Frame(23).u8(240).Bytes(), 23800, 45, -1, 2, false},
        {"cut after the result", Peer_Frame(23).u8(0).i32(30000).Bytes(), 23800, 45, -1, 3, false},
        {"connection refused", "", 23800, 45, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record carries over between cases, and row 0 needs at least 10 jewels for its
        // confirm popup to open.
        g_Info.Set_Money(23800);
        g_Info.Set_Star(45);
        if (c.reply.empty()) {
            // An empty reply stands for a port where nothing accepts, so the failure comes from
            // connecting, not from reading.
            game_test_fixture::Use_Port(m_Peer.Refusing_Port());
        } else {
            game_test_fixture::Use_Port(m_Peer.Listen());
            Answer(23, c.reply);
        }
        Open(Scene_Shop::TAB_MONEY);
        Buy(Scene_Shop::TAB_MONEY, 0);
        Settle();
        EXPECT_EQ(g_Info.Get_Money(), c.money);
        EXPECT_EQ(g_Info.Get_Star(), c.star);
        Expect_Only(c.popup);
        // The shop stays still while a popup or an alarm awaits the player; only the plain refusal
        // gives it back at once.
        EXPECT_EQ(m_pShop->Is_Active(), c.active);
        if (c.alarm >= 0) {
            EXPECT_TRUE(Alarm_Open(c.alarm, 23));
            // The spinner and the still shop wait for the answer.
            EXPECT_TRUE(Spinner_Shown());
            gp_Util_Alarm_Box->setVisible(false);
            // The alarm's answer is passed to the shop directly, and it is this answer that takes
            // the spinner away.
            m_pShop->Result_Alarm_Box(23, Util_Alarm_Box::ACTION_TIP);
            EXPECT_FALSE(Spinner_Shown());
        } else {
            EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
        }
    }
}

// The first half lets the connection fail and then works through the alarm's own button; the
// second half lets the server stay silent until the shop gives up.
TEST_F(ShopTest, ReconnectSendsTheSameRowAndQuitRestartsAtTheLogo) {
    Serve();
    const int refusing = m_Peer.Refusing_Port();
    const int good = m_Peer.Listen();
    game_test_fixture::Use_Port(refusing);
    Open(Scene_Shop::TAB_CHOCO);
    Buy(Scene_Shop::TAB_CHOCO, 3);
    Settle();
    ASSERT_TRUE(Alarm_Open(0, 25));
    // The working port must be in place before the button is pressed, since the retry connects
    // anew.
    game_test_fixture::Use_Port(good);
    Tap_Alarm(gp_Util_Alarm_Box->Get_Reconnect());
    m_Kit.seconds(0.2f);
    Settle();
    // Row 3 goes out again without a new confirmation: a failed connection does not use up the
    // row, as a handled reply does.
    EXPECT_EQ(Last_Frame(25), Frame(25, Prefix() + Le32(3)));
    Expect_Only(Scene_Shop::POP_CHOCO_DONE);

    // A time-out, then quit.
    m_Peer.On(23, [](const Peer_Request&) { return Peer_Reply::Silent(); });
    Press(Scene_Shop::POP_CHOCO_DONE);
    Tap_Tab(Scene_Shop::TAB_MONEY);
    // The Choco took the jewels: enough again for row 1's confirmation.
    g_Info.Set_Star(100);
    Buy(Scene_Shop::TAB_MONEY, 1);
    // Two requests, because the refused attempt never reached the server: the repeated 25 and this
    // 23.
    ASSERT_TRUE(m_Peer.Wait_For_Requests(2, 5.0));
    ASSERT_TRUE(Until([this] {
        // The condition moves the clock on by a second at each check, so the time-out is reached
        // after at most 100 checks without a real wait of that length.
        m_Kit.seconds(1.f);
        return Alarm_Open(4, 23);
    }, 100));
    // A time-out's box offers only its give-up button.
    Tap_Alarm(gp_Util_Alarm_Box->Get_Version());
    m_Kit.seconds(0.2f);
    m_Kit.frame();
    // Giving up restarts at the logo and clears the player record, so the next login starts
    // afresh.
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
    EXPECT_EQ(g_Info.m_Play_Index, 0);
}

TEST_F(ShopTest, AReplyAfterTheShopWasLeftStillSetsTheBalances) {
    m_Peer.On(23, [](const Peer_Request&) {
        // The delay gives the back key time to leave the shop before the reply arrives.
        return Peer_Reply::Answer(Peer_Frame(23).u8(0).i32(30000).i32(35).Bytes()).After_Ms(150);
    });
    game_test_fixture::Use_Port(m_Peer.Listen());
    Open(Scene_Shop::TAB_MONEY);
    Buy(Scene_Shop::TAB_MONEY, 0);
    // The request must have reached the server first, or leaving might come before there was
    // anything to answer.
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    // Kept only to see when its request has ended.
    Scene_Shop* gone = m_pShop;
    // Leaving drops the scene's hold on the shop, so without this the question below would go to a
    // shop that may be gone.
    gone->retain();
    m_Kit.backKey();
    m_Kit.frame();
    ASSERT_EQ(Running<Scene_Shop>(), nullptr);
    // An expectation lets the test go on after a failed wait, so the release always follows the
    // retain.
    EXPECT_TRUE(Until([gone] { return !gone->Request_Running(); }));
    gone->release();
    m_Kit.frames(5);
    // The balances belong to the player record, not the screen, so they are stored without a shop,
    // while the spinner and the alarm stay out of the next scene.
    EXPECT_EQ(g_Info.Get_Money(), 30000);
    EXPECT_EQ(g_Info.Get_Star(), 35);
    EXPECT_FALSE(Spinner_Shown());
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
}

}  // namespace
}  // namespace shop_test
