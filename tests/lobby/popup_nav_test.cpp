// The lobby's buttons, each leading to its screen, and its popups: the review
// and half-price offers with requests 77 and 83, the jewel shortage, the help
// pictures, the first-purchase offer, the back key.
#include "GAME_INFO_TEXT.h"
#include "Scene_Action_Point.h"
#include "Scene_CHAR_Book.h"
#include "Scene_CHAR_Buy.h"
#include "Scene_Post.h"
#include "Scene_School_Admission.h"
#include "Scene_Select.h"
#include "Scene_Setting.h"
#include "Scene_Shop.h"
#include "Scene_Trend_Event.h"
#include "Util_GradeInfo.h"
#include "engine/DigitLabel.h"
#include "engine/Label.h"
#include "lobby_fixture.h"

namespace lobby_test {
namespace {

// Opens the lobby on a sample player's record, taps its buttons and popups, and checks the screen
// reached, the requests the loopback server received, and whether the lobby takes input again.
// Table-driven tests run each case in one order: adjust g_Info and the sample, then Kept_Friends,
// Serve and Open_Ready, then the taps, then Next_Case, which leaves the lobby and resets the
// record. The scenes entered this way share process-wide navigation globals, so the fixture class
// saves those around each test on top of what Lobby already restores.
class Lobby_Popups : public Lobby {
protected:
    void SetUp() override {
        Lobby::SetUp();
        m_Kept_Tab = g_Scene_Shop_Tab;
        m_Kept_Back = g_Scene_Back_ID;
        m_Kept_Present = g_Scene_Shop_Present;
        for (int i = 0; i < 3; ++i) m_Kept_Backs[i] = *kBacks[i];
    }
    // The base runs first because it still draws frames while it replaces the screen and drains
    // requests. Restoring the globals afterwards overwrites whatever those frames may have written
    // to them.
    void TearDown() override {
        Lobby::TearDown();
        g_Scene_Shop_Tab = m_Kept_Tab;
        g_Scene_Back_ID = m_Kept_Back;
        g_Scene_Shop_Present = m_Kept_Present;
        for (int i = 0; i < 3; ++i) *kBacks[i] = m_Kept_Backs[i];
    }
    // Both helpers read m_pLobby, so they are valid only between Open and Next_Case, which sets it
    // back to null.
    bool Open_(int popup) const { return m_pLobby->m_pPopup[popup]->isVisible(); }
    engine::MenuItem* Button_Of(int popup, int i) const { return m_pLobby->m_pPopup_Button[popup][i]; }

    // Holds addresses, not values, so SetUp and TearDown can walk the same list. Adding a global
    // here also means enlarging m_Kept_Backs and the bound of 3 in both loops.
    int* const kBacks[3] = {&g_Back_Scene_ID_Shop, &g_Back_Scene_ID_Post, &g_Back_Scene_ID_Setting};
    int m_Kept_Backs[3] = {};
    int m_Kept_Tab = 0, m_Kept_Back = 0, m_Kept_Present = -1;
};

TEST_F(Lobby_Popups, EveryButtonLeadsToItsScreen) {
    // Items in the main menu's order: start, gift, notice, event, card-pack shop, bag,
    // profile, mailbox, invitation, settings, Star, Money and Choco charge, action points.
    const struct {
        const char* name;
        // Index among the main menu's children, so inserting a button in the lobby's menu shifts
        // the numbers after it.
        int item;
        std::function<bool()> arrived;
        int tab;  // the shop's tab, -1 no shop
    } cases[] = {
        {"start", 0, [this] { return Running<Scene_Select>() != nullptr; }, -1},
        {"event", 3, [this] { return Running<Scene_Trend_Event>() != nullptr; }, -1},
        {"card-pack shop", 4, [this] { return Running<Scene_CHAR_Book>() != nullptr; }, -1},
        {"bag", 5, [this] { return Running<Scene_CHAR_Buy>() != nullptr; }, -1},
        {"mailbox", 7, [this] { return Running<Scene_Post>() && g_Scene_Back_ID == 1; }, -1},
        {"settings", 9, [this] { return Running<Scene_Setting>() != nullptr; }, -1},
        {"Star charge", 10, [this] { return Running<Scene_Shop>() != nullptr; }, 1},
        {"Money charge", 11, [this] { return Running<Scene_Shop>() != nullptr; }, 0},
        {"Choco charge", 12, [this] { return Running<Scene_Shop>() != nullptr; }, 2},
        {"action points", 13, [this] { return Running<Scene_Action_Point>() != nullptr; }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_Info.m_bSwitch[15] = 1;  // the event button shows
        // Sets the friends countdown to 2, so this entry lowers it to 1 and goes straight to
        // request 19 without the friends web request. Must come after the record is reset, since
        // it adds to the lists in g_Info.
        Kept_Friends();
        Serve();
        Open_Ready();
        Scene_Rank* lobby = m_pLobby;
        // The button replaces the lobby's scene, which may drop the last reference to it. The
        // extra one keeps the pointer usable for the parent check below and for Leave_Lobby, which
        // still calls into m_pLobby; it is given back only after Next_Case.
        lobby->retain();
        Press(static_cast<engine::MenuItem*>(lobby->m_pMain_Menu->getChildren()[static_cast<size_t>(c.item)]));
        m_Kit.frames(2);
        EXPECT_TRUE(c.arrived());
        if (c.tab >= 0) {
            EXPECT_EQ(g_Scene_Shop_Tab, c.tab);
        }
        // The shared layers left with the lobby.
        EXPECT_NE(gp_Util_Alarm_Box->getParent(), lobby);
        Next_Case();
        lobby->release();
    }
}

TEST_F(Lobby_Popups, MenuFollowsTheRecordsSwitches) {
    const struct {
        const char* name;
        int payment, event;
        // Children of the main menu, hidden ones included. The two rows differ in payment and
        // event switch at once, and the checks below tell the two effects apart.
        size_t items;
    } cases[] = {{"never paid: the first-purchase offer", 0, 1, 17}, {"paid once", 3300, 0, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_Info.m_payMent = c.payment;
        g_Info.m_bSwitch[15] = static_cast<unsigned char>(c.event);
        Kept_Friends();
        Serve();
        Open_Ready();
        EXPECT_EQ(m_pLobby->m_pMain_Menu->getChildren().size(), c.items);
        // With the switch off the button object still exists, so it is tested as hidden and
        // disabled, not as null.
        EXPECT_EQ(m_pLobby->m_pEvent_Button->isVisible(), c.event == 1);
        EXPECT_EQ(m_pLobby->m_pEvent_Button->isEnabled(), c.event == 1);
        EXPECT_EQ(engine::TestKit::findByPicture(m_pLobby, "Icon_Event(64x70).png") != nullptr, c.event == 1);
        EXPECT_FALSE(m_pLobby->m_pFriend_Button->isVisible());
        // Fatal on purpose: the block below follows pointers that belong to the offer, which is
        // built only for a player whose m_payMent is 0.
        ASSERT_EQ(m_pLobby->m_pFirst_Popup != nullptr, c.payment == 0);
        if (c.payment == 0) {
            // Built hidden with the offer, shown by it.
            EXPECT_FALSE(m_pLobby->m_pFirst_Popup->isVisible());
            Press(m_pLobby->m_pFirst_Button[0]);
            EXPECT_TRUE(m_pLobby->m_pFirst_Popup->isVisible());
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
            // The cross is looked up by its picture, searching only under this popup so that a
            // button elsewhere in the lobby cannot match.
            Press(Item_Of(m_pLobby->m_pFirst_Popup, "Btn_x_02(60x60).png"));
            EXPECT_FALSE(m_pLobby->m_pFirst_Popup->isVisible());
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        }
        Next_Case();
    }
}

TEST_F(Lobby_Popups, ReviewAndHalfPriceOffersOpenTogetherAfterTheRows) {
    g_Info.m_Result_Offer = 100;
    g_Info.m_Random_Sale_Offer = 100;
    Kept_Friends();
    Serve();
    Open();
    ASSERT_TRUE(Until([this] { return Rows_Built(); }));
    // Until stops on the frame that finds the rows built; the offers get one more frame to open.
    m_Kit.frame();
    EXPECT_TRUE(Open_(Scene_Rank::POP_REVIEW));
    EXPECT_TRUE(Open_(Scene_Rank::POP_SALE));
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
    // The two flags are used up differently: the review's is cleared as soon as its popup opens,
    // while the sale's stays at 100 until a purchase succeeds.
    EXPECT_EQ(g_Info.m_Result_Offer, 0);
    EXPECT_EQ(g_Info.m_Random_Sale_Offer, 100);
    char sale[GAME_INFO_TEXT::TEXT_SIZE];
    // Built from the same text entry and price the popup should use, so a change of wording in the
    // text table does not break the test.
    g_TEXT.Format_Text(sale, sizeof sale, 108, g_Info.m_Random_Sale_Price);
    EXPECT_STREQ(m_pLobby->m_pPopup_Label[Scene_Rank::POP_SALE]->getString(), sale);
}

TEST_F(Lobby_Popups, ReviewYesSendsTheRewardRequestAndShowsTheReward) {
    const struct {
        // The result code the server will answer with. 0 grants the reward, taking the record's 45
        // to 55; 4 leaves it at 45 and opens no reward popup.
        int result;
        bool reward;
    } cases[] = {{0, true}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        g_Info.m_Result_Offer = 100;
        m_Sample.m_Result[Scene_Rank::PT_CS_REVIEW_REWARD] = c.result;
        Kept_Friends();
        Serve();
        Open_Ready();
        m_Kit.seconds(0.3f);
        ASSERT_TRUE(Open_(Scene_Rank::POP_REVIEW));
        Press(Button_Of(Scene_Rank::POP_REVIEW, 1));
        Settle();
        m_Kit.seconds(0.3f);
        // Compares the whole frame, so field order and widths are checked too. Taking the last
        // request works because the lobby sends nothing after this one before it settles.
        EXPECT_EQ(m_Peer.Requests().back().m_Frame, Peer_Frame(77).u16(2184).u8(kEcho).i32(kMe).Bytes());
        EXPECT_EQ(g_Info.Get_Star(), c.reward ? 55 : 45);
        EXPECT_EQ(Open_(Scene_Rank::POP_REVIEW_REWARD), c.reward);
        if (c.reward) {
            EXPECT_STREQ(m_pLobby->m_pStar_Label->getString(), "55");
            Press(Button_Of(Scene_Rank::POP_REVIEW_REWARD, 0));
        }
        EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        EXPECT_FALSE(m_pLobby->m_pDim->isVisible());
        Next_Case();
    }
}

TEST_F(Lobby_Popups, HalfPriceOfferBuysOnTheSecondYes) {
    const struct {
        const char* name;
        // Half of the pack price 5000 is 2500, so 2500 buys and 2499 is refused before anything is
        // sent. 20 cards fill the sample record's 20 slots. In the last row the lobby's own checks
        // pass and the server's result 1 refuses.
        int star, cards, result;
        int popup;  // what opens after the second Yes
        int sent;
    } cases[] = {
        {"jewels exactly half the price", 2500, 3, 0, Scene_Rank::POP_SALE_RESULT, 1},
        {"a jewel short of half", 2499, 3, 0, Scene_Rank::POP_JEWEL, 0},
        {"a full bag", 9000, 20, 0, Scene_Rank::POP_SHORTAGE, 0},
        {"the server finds too few jewels", 9000, 3, 1, Scene_Rank::POP_JEWEL, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_Info.m_Random_Sale_Offer = 100;
        g_Info.m_Card_Pack_Price = 5000;
        g_Info.Set_Star(c.star);
        g_Info.m_CHAR_Count = c.cards;
        m_Sample.m_Result[Scene_Rank::PT_CS_RANDOM_SALE] = c.result;
        Kept_Friends();
        Serve();
        Open_Ready();
        m_Kit.seconds(0.3f);
        // The server's request log runs on across the cases, so only the difference belongs to
        // this one.
        const int before = Requests(Scene_Rank::PT_CS_RANDOM_SALE);
        ASSERT_TRUE(Open_(Scene_Rank::POP_SALE));
        // The first Yes only takes the picture away.
        Press(Button_Of(Scene_Rank::POP_SALE, 1));
        EXPECT_FALSE(m_pLobby->m_pSale_Picture->isVisible());
        EXPECT_TRUE(Open_(Scene_Rank::POP_SALE));
        // The second Yes is the one that checks jewels and bag space and then either sends the
        // request or opens a shortage popup.
        Press(Button_Of(Scene_Rank::POP_SALE, 1));
        Settle();
        m_Kit.seconds(0.3f);
        EXPECT_EQ(Requests(Scene_Rank::PT_CS_RANDOM_SALE) - before, c.sent);
        EXPECT_TRUE(Open_(c.popup));
        if (c.popup == Scene_Rank::POP_SALE_RESULT) {
            // Not the local subtraction, which would give 2500 - 2500 = 0: the new balance is the
            // one in the server's answer.
            EXPECT_EQ(g_Info.Get_Star(), 20);
            EXPECT_EQ(g_Info.m_Random_Sale_Offer, 0);
            EXPECT_TRUE(m_pLobby->m_pNew_Post->isVisible());
            Press(Button_Of(Scene_Rank::POP_SALE_RESULT, 0));
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        }
        // Covers the refusals made without a request. The jewel popup is closed by its second
        // button, index 1, and the bag popup by its first, index 0.
        if (c.sent == 0) {
            // Over the offer: closing it leaves the offer open over the dimmer, with the lobby still off;
            // the offer's No then gives the lobby back.
            Press(Button_Of(c.popup, c.popup == Scene_Rank::POP_JEWEL ? 1 : 0));
            EXPECT_TRUE(Open_(Scene_Rank::POP_SALE));
            EXPECT_TRUE(m_pLobby->m_pDim->isVisible());
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
            Press(Button_Of(Scene_Rank::POP_SALE, 0));
            EXPECT_FALSE(Open_(Scene_Rank::POP_SALE));
            EXPECT_FALSE(m_pLobby->m_pDim->isVisible());
            EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        }
        Next_Case();
    }
}

TEST_F(Lobby_Popups, AStartRefusedWhileAnotherRequestRunsGivesTheLobbyBack) {
    // A friend's profile (85) is held by the server while an offer of the last
    // game opens over the lobby; what the offer or a gift would send is refused.
    enum Step { REVIEW_YES, SALE_YES, GIFT_AFTER_REVIEW_NO };
    const struct {
        const char* name;
        Step step;
        int refused;  // the packet type that is not sent
    } cases[] = {
        {"the review's Yes", REVIEW_YES, Scene_Rank::PT_CS_REVIEW_REWARD},
        {"the half-price offer's Yes", SALE_YES, Scene_Rank::PT_CS_RANDOM_SALE},
        {"a gift once the review's No gave the input back", GIFT_AFTER_REVIEW_NO, Scene_Rank::PT_CS_OPTION_CHK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Half of 50 is 25, which the sample record's 45 covers, and its 3 cards leave room in the
        // bag. The sale's Yes therefore gets as far as sending, and only the running request can
        // stop it.
        g_Info.m_Card_Pack_Price = 50;
        Kept_Friends();
        Serve();
        game_test_fixture::Reply_Gate gate;
        // Must follow Serve: the gate wraps the handler installed at that moment, and a later
        // Serve would put the plain one back.
        m_Peer.On(Scene_Rank::PT_CS_PROFILE, gate.Hold(m_Peer.Handler_For(Scene_Rank::PT_CS_PROFILE)));
        Open_Ready();
        const Rank_Row_List& rows = m_pLobby->m_Friend_Rows;
        // The head picture is tapped by its centre point because Press takes only menu items.
        m_Kit.tapAtGL(Centre(rows.Row(rows.Find(2002)).m_pHead));
        m_Kit.frames(2);
        // Without a request in flight nothing would be refused and the checks below would prove
        // nothing.
        ASSERT_TRUE(m_pLobby->Request_Running());
        // The offer is raised with the lobby already open, so this also shows that the flags are
        // looked at while it runs, not just on entry.
        const int offer = c.step == SALE_YES ? Scene_Rank::POP_SALE : Scene_Rank::POP_REVIEW;
        (c.step == SALE_YES ? g_Info.m_Random_Sale_Offer : g_Info.m_Result_Offer) = 100;
        m_Kit.seconds(0.3f);
        ASSERT_TRUE(Open_(offer));
        switch (c.step) {
            case REVIEW_YES: Press(Button_Of(offer, 1)); break;
            case SALE_YES:
                Press(Button_Of(offer, 1));  // the picture goes
                Press(Button_Of(offer, 1));
                break;
            case GIFT_AFTER_REVIEW_NO: {
                Press(Button_Of(offer, 0));
                ASSERT_EQ(m_pLobby->m_bInput_Blocked, 0);
                // Friend 2003 is chosen because Sample_Record gives gift cool-downs to 2001 and
                // 2002 only.
                const Game_Info_Rank& jun = rows.Row(rows.Find(2003));
                Press(static_cast<engine::MenuItem*>(jun.m_pRent_Menu->getChildren().front()));
                break;
            }
        }
        m_Kit.frames(2);
        // An absolute zero works here, without a count taken before, because no case of this test
        // lets its refused type through.
        EXPECT_EQ(Requests(static_cast<unsigned short>(c.refused)), 0);
        EXPECT_FALSE(Open_(offer));
        EXPECT_FALSE(m_pLobby->m_pDim->isVisible());
        EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        // The held reply has to go out before Settle, which waits for the profile request to end.
        gate.Open();
        Settle();
        Next_Case();
    }
}

TEST_F(Lobby_Popups, TheSchoolPickerIsReachedOnlyThroughItsCallback) {
    // Bound to no button (the buttons' screens are above): the call is its only way in.
    Kept_Friends();
    Serve();
    Open_Ready();
    Scene_Rank* lobby = m_pLobby;
    lobby->retain();
    lobby->Callback_Admission(nullptr);
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_School_Admission>(), nullptr);
    EXPECT_NE(gp_Util_Alarm_Box->getParent(), lobby);
    Next_Case();
    lobby->release();
}

TEST_F(Lobby_Popups, JewelShortageLeadsToTheJewelShopOrBack) {
    const struct {
        int button;
        bool shop;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Kept_Friends();
        Serve();
        Open_Ready();
        Scene_Rank* lobby = m_pLobby;
        lobby->retain();
        // Turns the lobby off first, so that input found open after No is the work of the popup's
        // closing.
        lobby->Self_Run(false);
        lobby->On_Box_Shop_Jewel();
        m_Kit.seconds(0.3f);
        Press(Button_Of(Scene_Rank::POP_JEWEL, c.button));
        m_Kit.frames(2);
        EXPECT_EQ(Running<Scene_Shop>() != nullptr, c.shop);
        if (c.shop) {
            EXPECT_EQ(g_Scene_Shop_Tab, 1);
        } else {
            EXPECT_EQ(lobby->m_bInput_Blocked, 0);
            EXPECT_FALSE(lobby->m_pDim->isVisible());
        }
        Next_Case();
        lobby->release();
    }
}

TEST_F(Lobby_Popups, PopupButtonsComeBackToTheSizeTheyAreBuiltAtPressAfterPressOnATallerWindow) {
    // 720 x 1280: the design scale is 1.5 across and 1.6 up.
    engine::Director::instance().setWinSize(engine::Size(720.f, 1280.f));
    Kept_Friends();
    Serve();
    Open_Ready();
    auto expect_built_size = [](engine::MenuItem* button) {
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.5f);
        EXPECT_FLOAT_EQ(button->getScaleY(), 1.6f);
    };
    // The second round starts from whatever size the first press left, so a scale that drifts with
    // each press shows up there.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The gift box's help picture: its cross placed by itself.
        Press(m_pLobby->m_pGift_Button);
        ASSERT_TRUE(Open_(Scene_Rank::POP_PRESENT_HELP));
        engine::MenuItem* cross = Button_Of(Scene_Rank::POP_PRESENT_HELP, 0);
        expect_built_size(cross);
        Press(cross);
        EXPECT_FALSE(Open_(Scene_Rank::POP_PRESENT_HELP));
        expect_built_size(cross);
        // The jewel shortage: a line of two buttons about the popup's centre.
        m_pLobby->Self_Run(false);
        m_pLobby->On_Box_Shop_Jewel();
        m_Kit.seconds(0.3f);
        engine::MenuItem* no = Button_Of(Scene_Rank::POP_JEWEL, 1);
        Press(no);
        EXPECT_FALSE(Open_(Scene_Rank::POP_JEWEL));
        EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
        expect_built_size(no);
    }
}

TEST_F(Lobby_Popups, HelpPicturesAndTheGradeHelpGiveTheInputBack) {
    Kept_Friends();
    Serve();
    Open_Ready();
    // The gift box with an unfilled gauge: its help picture.
    Press(m_pLobby->m_pGift_Button);
    // Sample_Record leaves the gauge at 7 of 10, so the tap opens the help and not a gift.
    ASSERT_TRUE(Open_(Scene_Rank::POP_PRESENT_HELP));
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
    Press(Button_Of(Scene_Rank::POP_PRESENT_HELP, 0));
    EXPECT_FALSE(Open_(Scene_Rank::POP_PRESENT_HELP));
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
    // The weekly grade help comes and goes through its delegate.
    Press(Item_Of(m_pLobby->m_pMain_Menu, "Btn_Event_Rank(70x44).png"));
    Util_GradeInfo* help = nullptr;
    // The help is a direct child of the lobby, made by the tap and kept in no member read here, so
    // it is found by type.
    for (engine::Node* n : m_pLobby->getChildren())
        if (auto* g = dynamic_cast<Util_GradeInfo*>(n)) help = g;
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(m_pLobby->m_pDim->isVisible());
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 1);
    Press(Item_Of(help, "Btn_x(60x60).png"));
    m_Kit.frames(2);
    // Searches the children again instead of using help, which may no longer exist once its cross
    // has been pressed.
    for (engine::Node* n : m_pLobby->getChildren()) EXPECT_EQ(dynamic_cast<Util_GradeInfo*>(n), nullptr);
    EXPECT_FALSE(m_pLobby->m_pDim->isVisible());
    EXPECT_EQ(m_pLobby->m_bInput_Blocked, 0);
}

TEST_F(Lobby_Popups, BackKeyIsIgnoredWhileAPopupIsOpen) {
    Kept_Friends();
    Serve();
    Open_Ready();
    Press(m_pLobby->m_pGift_Button);
    m_Kit.backKey();
    m_Kit.frames(2);
    // Compares with the same lobby object, so leaving and opening a fresh lobby would fail as
    // well.
    EXPECT_EQ(Running<Scene_Rank>(), m_pLobby);
    EXPECT_TRUE(Open_(Scene_Rank::POP_PRESENT_HELP));
}

}  // namespace
}  // namespace lobby_test
