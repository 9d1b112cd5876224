// The action points screen: the points shown, when a pick is sent and which
// popup stands in its place, request 103's bytes and what each reply gives,
// the reward box, the alarm answers and the way back to the lobby.
#include "side_screen_fixture.h"

#include "Menu_Ex.h"
#include "Own_Cards.h"
#include "Scene_Action_Point.h"
#include "Scene_Logo.h"
#include "Scene_Rank.h"
#include "Util_Ani_Gage.h"
#include "Util_Effect_Tresure_Box.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "peers/Sample_Lobby_Pages.h"
#include "ui/Card_Table_Fixture.h"

namespace side_test {
namespace {

using peers::Peer_Frame;

// Checks the action points screen from the state it opens with to what a server reply leaves
// behind. Tests put points, cost and cards into the shared g_Info and Own_Cards, open the screen,
// send a pick and wait for the request to end before reading the results. The peer must have its
// reply for request 103 installed before the pick goes out. The parameterised suites share this
// fixture and differ only in the table of cases they run.
class Action_Point : public Side {
protected:
    void SetUp() override {
        Side::SetUp();
        // The baseline the case tables count from: 250 points at a cost of 100 make two picks, and
        // a reward that gives nothing must leave 1000 money, 20 stars and two cards.
        g_Info.m_Action_Point = 250;
        g_Info.m_Action_Point_Max = 100;
        g_Info.Set_Money(1000);
        g_Info.Set_Star(20);
        Own_Cards::Set_Capacity(20);
        Own_Cards::Block two;
        two.m_Cards = {{5001, 0, 1}, {5002, 1, 2}};
        Own_Cards::Replace(two);
    }
    Scene_Action_Point* Open() {
        m_pScreen = Scene_Action_Point::create();
        m_Kit.runInScene(m_pScreen);
        m_Kit.frame();
        return m_pScreen;
    }
    // Waits only while this screen is the running scene. That test comes first, so a screen that
    // has been replaced is not asked about its request.
    void Settle() {
        Side::Settle([this] { return Running<Scene_Action_Point>() == m_pScreen && m_pScreen->Request_Running(); });
    }
    // Calls the callback directly, so the state of the menu plays no part; the popup cases tap the
    // real button instead.
    void Pick() {
        m_pScreen->Callback_Action_Pick(nullptr);
        Settle();
    }
    bool Menu_On() const { return m_pScreen->Menu()->isEnabled(); }
    bool Box_Open() const { return m_pScreen->Reward_Box()->m_pBox_Layer->isVisible(); }

    Scene_Action_Point* m_pScreen = nullptr;
};

// Picks are the points divided by the cost, and the progress is the remainder: 250 at 100 gives 2
// picks and 50/100, while 99 gives none and 99/100. A negative cost is shown as 0, just like a
// missing one.
TEST_F(Action_Point, ShowsPicksAndTheRestTowardsTheNext) {
    const struct {
        int points, cost;
        const char *picks, *progress;
        float gauge;
    } cases[] = {{250, 100, "2", "50/100", 50.f}, {99, 100, "0", "99/100", 99.f}, {0, 100, "0", "0/100", 0.f},
                 {300, 0, "0", "0/0", 0.f},  // no cost from the server: no picks, no division
                 {70, -5, "0", "0/0", 0.f}};
    for (const auto& c : cases) {
        g_Info.m_Action_Point = c.points;
        g_Info.m_Action_Point_Max = c.cost;
        Open();
        EXPECT_STREQ(m_pScreen->Pick_Count_Label()->getString(), c.picks) << c.points << "/" << c.cost;
        EXPECT_STREQ(m_pScreen->Progress_Label()->getString(), c.progress) << c.points << "/" << c.cost;
        EXPECT_FLOAT_EQ(m_pScreen->Gage()->m_fValue, c.gauge) << c.points << "/" << c.cost;
    }
}

// The cases sit on both sides of each limit. 100 points at a cost of 100 with 19 cards in a bag of
// 20 still sends the pick; 99 points or a 20th card stops it. With both wrong the points popup
// wins, so the points are checked before the bag.
struct Popup_Case {
    const char* name;
    int points, cost, cards, bag;
    int popup;  // 0 none (the pick is sent), 1 points, 2 bag full
};

class Action_Point_Popup : public Action_Point, public ::testing::WithParamInterface<Popup_Case> {};

TEST_P(Action_Point_Popup, PickOrThePopupThatStandsForIt) {
    const Popup_Case& c = GetParam();
    g_Info.m_Action_Point = c.points;
    g_Info.m_Action_Point_Max = c.cost;
    Own_Cards::Set_Capacity(c.bag);
    Own_Cards::Block owned;
    // The same card is repeated, since only the number of cards is compared with the bag's
    // capacity.
    owned.m_Cards.assign(static_cast<size_t>(c.cards), OWN_CHAR_INFO{7000, 0, 0});
    Own_Cards::Replace(owned);
    Serve();
    peers::Sample_Lobby_Pages().Install(m_Peer);
    Open();
    // The button's own anchor is turned into world coordinates, so the tap follows the button
    // wherever the layout puts it.
    m_Kit.tapAtGL(m_pScreen->Pick_Button()->convertToWorldSpaceAR(engine::Point(0, 0)));
    m_Kit.seconds(0.1f);
    Settle();
    EXPECT_EQ(m_Peer.Requests().size(), c.popup == 0 ? 1u : 0u);
    EXPECT_EQ(m_pScreen->Points_Popup()->isVisible(), c.popup == 1);
    EXPECT_EQ(m_pScreen->Bag_Popup()->isVisible(), c.popup == 2);
    // A sent pick has no popup to close, so those cases end here.
    if (c.popup == 0) return;
    EXPECT_TRUE(m_pScreen->Dimmer()->isVisible());
    EXPECT_FALSE(Menu_On());
    // Pressed, and pressed again while the popup shrinks: it closes once.
    engine::MenuItem* button = c.popup == 1 ? m_pScreen->Points_Close() : m_pScreen->Bag_OK();
    m_Kit.tapAtGL(button->convertToWorldSpaceAR(engine::Point(0, 0)));
    m_Kit.frames(6);
    m_Kit.tapAtGL(button->convertToWorldSpaceAR(engine::Point(0, 0)));
    m_Kit.seconds(0.6f);
    EXPECT_FALSE(m_pScreen->Points_Popup()->isVisible());
    EXPECT_FALSE(m_pScreen->Bag_Popup()->isVisible());
    EXPECT_FALSE(m_pScreen->Dimmer()->isVisible());
    EXPECT_TRUE(Menu_On());
    // The second press adds no click of its own, which shows that the closing button was already
    // deaf while its popup shrank.
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Action_Point_Popup,
    ::testing::Values(Popup_Case{"EnoughPointsAndRoom", 250, 100, 5, 20, 0}, Popup_Case{"ExactlyOneCost", 100, 100, 19, 20, 0},
                      Popup_Case{"OnePointShort", 99, 100, 5, 20, 1}, Popup_Case{"BagFull", 250, 100, 20, 20, 2},
                      Popup_Case{"ShortAndFullShowsThePoints", 50, 100, 20, 20, 1},
                      Popup_Case{"NoCostMeansNoPicks", 250, 0, 5, 20, 1}),
    [](const ::testing::TestParamInfo<Popup_Case>& i) { return std::string(i.param.name); });

TEST_F(Action_Point, PickSendsThePlayer) {
    Serve();
    peers::Sample_Lobby_Pages().Install(m_Peer);
    Open();
    Pick();
    const auto reqs = m_Peer.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    // The length is given because the literal holds zero bytes; without it the string would end
    // before the first of them.
    EXPECT_EQ(reqs[0].m_Frame, std::string("\x07\0\x67\0\x88\x08\x5A\x04\x03\x02\x01", 11));
}

// For money and stars, total is the balance afterwards: 1000 and a reward of 3000 make 4000, 20
// and 5 make 25. For a card, value is its index in the card table and total its unique id.
struct Reward_Case {
    const char* name;
    int kind, value, total;
    int box_type;  // the reward box's type, 0 not opened
    int money, star, cards;
};

class Action_Point_Reward : public Action_Point, public ::testing::WithParamInterface<Reward_Case> {};

TEST_P(Action_Point_Reward, StoresTheRewardAndShowsIt) {
    const Reward_Case& c = GetParam();
    // Four cards, indexes 0 to 3, so the cases with 4 and -1 fall just outside the table at either
    // end.
    Card_Table_Fixture table({{0, {}}, {1, {}}, {2, {}}, {3, {}}});
    peers::Sample_Lobby_Pages pages;
    pages.m_Points_Left = 140;
    pages.m_Reward_Kind = c.kind;
    pages.m_Reward_Value = c.value;
    pages.m_Reward_Total = c.total;
    Serve();
    pages.Install(m_Peer);
    Open();
    Pick();

    // The points left are taken over even when the reward itself is unusable. 140 at a cost of 100
    // leaves one pick and 40 towards the next.
    EXPECT_EQ(g_Info.m_Action_Point, 140);
    EXPECT_STREQ(m_pScreen->Pick_Count_Label()->getString(), "1");
    EXPECT_STREQ(m_pScreen->Progress_Label()->getString(), "40/100");
    EXPECT_EQ(g_Info.Get_Money(), c.money);
    EXPECT_EQ(g_Info.Get_Star(), c.star);
    EXPECT_EQ(g_Info.m_CHAR_Count, c.cards);
    EXPECT_EQ(Box_Open(), c.box_type != 0);
    // The buttons stay off under the reward box. With an unknown kind or a bad card index no box
    // opens, so they must come back at once or the screen would be stuck.
    EXPECT_EQ(Menu_On(), c.box_type == 0);
    if (c.box_type != 0) {
        EXPECT_EQ(m_pScreen->Reward_Box()->m_Reward_Type, c.box_type);
        EXPECT_EQ(m_pScreen->Reward_Box()->m_Reward_Value, c.value);
        // Closing the reward gives the buttons back; a second pick goes out.
        m_pScreen->Reward_Box()->m_pBox_Layer->setVisible(false);
        // The screen gets a frame to notice the hidden box before its buttons are checked.
        m_Kit.frame();
        EXPECT_TRUE(Menu_On());
        Pick();
        EXPECT_EQ(m_Peer.Requests().size(), 2u);
    }
    // The two cards from the setup keep slots 0 and 1, so the new one is appended at slot 2, at
    // level 0.
    if (c.kind == 3 && c.cards == 3) {
        const OWN_CHAR_INFO& card = g_Info.m_pOWN_CHAR_INFO[2];
        EXPECT_EQ(card.m_Unique_ID, c.total);
        EXPECT_EQ(card.m_CHAR_Index, c.value);
        EXPECT_EQ(card.m_Lv, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Action_Point_Reward,
    ::testing::Values(Reward_Case{"Money", 1, 3000, 4000, 1, 4000, 20, 2}, Reward_Case{"Star", 2, 5, 25, 2, 1000, 25, 2},
                      Reward_Case{"Card", 3, 2, 9001, 3, 1000, 20, 3},
                      Reward_Case{"CardIndexOutsideTheTable", 3, 4, 9001, 0, 1000, 20, 2},
                      Reward_Case{"NegativeCardIndex", 3, -1, 9001, 0, 1000, 20, 2},
                      Reward_Case{"UnknownKind", 7, 3000, 4000, 0, 1000, 20, 2}),
    [](const ::testing::TestParamInfo<Reward_Case>& i) { return std::string(i.param.name); });

// The kind tells two outcomes apart: -1 is a plain refusal that the screen handles alone, and any
// other value is the alarm box expected for request 103.
struct Fail_Case {
    const char* name;
    std::string reply;  // empty: the server closes without an answer
    int kind;           // alarm kind, -1 none
};

class Action_Point_Fail : public Action_Point, public ::testing::WithParamInterface<Fail_Case> {};

TEST_P(Action_Point_Fail, ChangesNothing) {
    const Fail_Case& c = GetParam();
    Serve();
    if (c.reply.empty()) {
        m_Peer.On(103, [](const peers::Peer_Request&) { return peers::Peer_Reply::Close(); });
    } else {
        Answer(103, c.reply);
    }
    Open();
    Pick();
    // Checked in every case, the cut reply included: it carries 140 points, yet 250 remain, so
    // nothing is stored from a reply that ends too early.
    EXPECT_EQ(g_Info.m_Action_Point, 250);
    EXPECT_EQ(g_Info.Get_Money(), 1000);
    EXPECT_FALSE(Box_Open());
    EXPECT_EQ(gp_Util_Alarm_Box->isVisible(), c.kind >= 0);
    if (c.kind >= 0) {
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), c.kind);
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), 103);
    }
    // A refusal gives the buttons back; an alarm keeps them until it is answered.
    EXPECT_EQ(Menu_On(), c.kind < 0);
    if (c.kind < 0) {
        // No alarm takes over after a refusal, so the loading spinner must be gone as well.
        EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
    }
}

// A successful result whose body breaks off raises the same alarm, kind 3, as the server's own
// code 250. A connection closed without an answer has its own kind, 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Action_Point_Fail,
    ::testing::Values(Fail_Case{"Refusal", Peer_Frame(103).u8(4).Bytes(), -1},
                      Fail_Case{"OldVersion", Peer_Frame(103).u8(255).Bytes(), 1},
                      Fail_Case{"InformationError", Peer_Frame(103).u8(250).Bytes(), 3},
                      Fail_Case{"LoginExpired", Peer_Frame(103).u8(240).Bytes(), 2},
                      Fail_Case{"CutReply", Peer_Frame(103).u8(0).i32(140).i32(1).i32(3000).Bytes(), 3},
                      Fail_Case{"ClosedEarly", "", 4}),
    [](const ::testing::TestParamInfo<Fail_Case>& i) { return std::string(i.param.name); });

TEST_F(Action_Point, RetryAndGiveUp) {
    Serve();
    std::atomic<int> calls{0};
    // Only the first request gets the error, so the retry can succeed against the same handler.
    m_Peer.On(103, [&calls](const peers::Peer_Request&) {
        return peers::Peer_Reply::Answer(++calls == 1 ? Peer_Frame(103).u8(250).Bytes() : peers::Sample_Lobby_Pages().Pick_Reply());
    });
    Open();
    Pick();
    ASSERT_TRUE(gp_Util_Alarm_Box->isVisible());
    // Hiding the alarm and calling the result callback stand for the player's answer to it.
    gp_Util_Alarm_Box->setVisible(false);
    m_pScreen->Result_Alarm_Box(103, Util_Alarm_Box::ACTION_RETRY);
    Settle();
    ASSERT_EQ(m_Peer.Requests().size(), 2u);
    // A retry repeats the first request byte for byte.
    EXPECT_EQ(m_Peer.Requests()[0].m_Frame, m_Peer.Requests()[1].m_Frame);
    EXPECT_EQ(g_Info.m_Action_Point, 40);
    EXPECT_TRUE(Box_Open());

    // Giving up leaves for the logo scene, not the lobby; the frames let the scene change take
    // place.
    m_pScreen->Result_Alarm_Box(103, Util_Alarm_Box::ACTION_GIVE_UP);
    m_Kit.frames(2);
    EXPECT_NE(Running<Scene_Logo>(), nullptr);
}

// Closing sends no request, so no server is started here. The lobby is running within 0.3 seconds,
// after a single click sound.
TEST_F(Action_Point, CloseLeavesForTheLobby) {
    Open();
    m_Kit.tapAtGL(m_pScreen->Close_Button()->convertToWorldSpaceAR(engine::Point(0, 0)));
    m_Kit.seconds(0.3f);
    EXPECT_NE(Running<Scene_Rank>(), nullptr);
    EXPECT_EQ(Plays("SOUND_UI_Click.wav"), 1);
}

}  // namespace
}  // namespace side_test
