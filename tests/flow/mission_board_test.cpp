// The mission board against the loopback game server: stamping of newly
// completed missions, the points gauge and draw count, the help, lucky-draw and
// jewel-shortage popups, the lottery request (93) with its replies and alarm
// answers, and the ways off the board.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Game_Test_Fixture.h"
#include "GL_Handover.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Net_Server_Info.h"
#include "Scene_Logo.h"
#include "Scene_Mission.h"
#include "Scene_Ready.h"
#include "Scene_Select.h"
#include "Scene_Shop.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_Ani_Gage.h"
#include "Util_Effect_Jewel_Box.h"
#include "engine/Clock.h"
#include "engine/ColorLayer.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"

namespace {

using peers::Peer_Frame;
using peers::Peer_Reply;
using game_test_fixture::Use_Port;

constexpr int kPick = Scene_Mission::PT_CS_MISSION_PICK;

// Only result 0 carries the 18 bytes of draw data after the result byte; any other result ends the
// frame there. The order u16 points, then i32 coins, money, flag and jewels is the order the board
// reads, so it must not change.
std::string Reply_93(int result, unsigned points = 0, int coins = 0, int money = 0, int flag = 0, int jewels = 0) {
    Peer_Frame f(kPick);
    f.u8(static_cast<unsigned>(result));
    if (result == 0) f.u16(points).i32(coins).i32(money).i32(flag).i32(jewels);
    return f.Bytes();
}

// Tests fill g_Info first, call Open, then press buttons either through the board's callbacks or
// by real taps. The board takes its rows, points and jewels from g_Info, so a change made for a
// test must come before the step that reads it.
class Mission_Board : public ::testing::Test {
protected:
    void SetUp() override {
        GL_Thread_Here();
        game_test_fixture::Make_Alarm_Layers();
        gp_Util_Alarm_Box->setVisible(false);
        g_Info.Reset();
        g_Info.m_bSwitch[13] = 0;  // the selection screen asks for no list when we go back
        // The echo byte and the play index come back in the expected request frames. Four
        // different bytes in the index make its byte order visible: 0x01020304 is sent as 04 03 02
        // 01.
        g_Info.m_Echo_Byte = 0x5A;
        g_Info.m_Play_Index = 0x01020304;
        g_Info.Set_Mission_Bonus_Count(0);
        g_Info.Set_Mission_Bonus_Count_Max(5);
        g_Info.m_wMission_Value = 1;
        // The price is 10 jewels and the purse holds 50, so a lucky draw is affordable unless a
        // test lowers the purse. The failure tests compare against this 50 and the 100 money
        // below.
        g_Info.m_Mission_Luck_Price = 10;
        g_Info.m_fMission_Time = 0.f;
        g_Info.Set_Star(50);
        g_Info.Set_Money(100);
        g_Info.Set_Last_Game_ID(2);
        engine::SoundEngine::instance().reset();
    }
    // g_Info is global, so it is reset after each test; the screen and the peer are dealt with
    // first, while the record still holds the test's values.
    void TearDown() override {
        game_test_fixture::Leave_Screen_And_Server(m_Kit, m_Peer);
        g_Info.Reset();
    }

    // Missions with these states and condition codes.
    static void Missions(const std::vector<int>& states, const std::vector<int>& conditions = {}) {
        // There is no bounds check here, so pass at most Info::MISSION_MAX states. Slot i gets id
        // 10 + i, and condition 101 where the second list is shorter than the first.
        for (size_t i = 0; i < states.size(); ++i) {
            MISSION_INFO& m = g_Info.Get_MISSION_LIST()[i];
            std::memset(&m, 0, sizeof m);
            m.m_ID = static_cast<unsigned short>(10 + i);
            std::snprintf(m.m_Text, sizeof m.m_Text, "mission %zu", i);
            m.m_Condition = static_cast<unsigned short>(i < conditions.size() ? conditions[i] : 101);
            m.m_State = states[i];
        }
        g_Info.Set_Mission_Count(static_cast<int>(states.size()));
    }
    void Serve() {
        m_Port = m_Peer.Listen();
        ASSERT_NE(m_Port, 0);
        Use_Port(m_Port);
    }
    // The bytes are captured by copy because the handler runs later, after the caller's string may
    // be gone. A second call for the same packet replaces the reply, which the retry test relies
    // on.
    void Answer(const std::string& bytes) {
        m_Peer.On(kPick, [bytes](const peers::Peer_Request&) { return Peer_Reply::Answer(bytes); });
    }
    // EXPECT is used because a fatal ASSERT needs a function returning void. One frame has already
    // run when this returns, and timed tests must count it. Calling it again puts a new board on
    // screen, and m_pBoard then points to that one.
    Scene_Mission* Open() {
        m_pBoard = Scene_Mission::create();
        EXPECT_NE(m_pBoard, nullptr);
        m_Kit.runInScene(m_pBoard);
        m_Kit.frame();
        return m_pBoard;
    }
    template <class Cond>
    bool Until(Cond cond, int maxFrames = 600) {
        return game_test_fixture::Frames_Until(m_Kit, cond, maxFrames);
    }
    // Waits for the request thread and lets its posted steps and the board's frame run.
    void Settle() {
        // Both checks are needed: the board's own request flag and the count of threads still at
        // work. The three frames afterwards let steps posted by the thread reach the board before
        // a test looks at it.
        ASSERT_TRUE(Until([this] { return !Busy() && !game_test_fixture::Threads_Busy(); }));
        m_Kit.frames(3);
    }
    bool Busy() const { return m_pBoard->Request_Running(); }
    template <class T>
    static bool Running() {
        return game_test_fixture::Running_Screen<T>() != nullptr;
    }
    bool Board_Enabled() const { return m_pBoard->Main_Menu()->isEnabled(); }
    std::string Points_Text() const { return m_pBoard->Point_Label()->getString(); }
    engine::MenuItem* Play_Button(int row) const {
        // The row must have a menu with at least one child, and that first child must be the play
        // button, since the cast is unchecked.
        return static_cast<engine::MenuItem*>(m_pBoard->Row(row).s_pMenu->getChildren().front());
    }
    // A popup button pressed once the popup has grown, and its closing run out.
    void Press(void (Scene_Mission::*callback)(engine::Ref*)) {
        // The callback is called directly, without a hit test, so the popup gets its time to grow
        // first. Tests that care about where a button stands use real taps instead.
        m_Kit.seconds(0.25f);
        (m_pBoard->*callback)(nullptr);
        m_Kit.seconds(0.25f);
    }

    // Members are destroyed in reverse order, so the fake clock, declared first, outlives the kit
    // and the peer.
    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer{20.0};
    int m_Port = 0;
    // Null until Open has run, so the helpers that go through it must not be called before. The
    // fixture never deletes it.
    Scene_Mission* m_pBoard = nullptr;
};

// ---- Stamps -----------------------------------------------------------------

TEST_F(Mission_Board, OpenMissionsGetPlayButtonsAndNoStamps) {
    Missions({0, 0, 0});
    Open();
    ASSERT_EQ(m_pBoard->Row_Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(m_pBoard->Row(i).s_pMenu, nullptr) << i;
        EXPECT_EQ(m_pBoard->Row(i).s_pStamp, nullptr) << i;
        EXPECT_EQ(m_pBoard->Row(i).s_ID, 10 + i);
        EXPECT_TRUE(m_pBoard->Row(i).s_pMenu->isEnabled());
    }
    EXPECT_EQ(m_pBoard->Stamp_Running(), 0);
    EXPECT_TRUE(Board_Enabled());
    EXPECT_EQ(Points_Text(), "0/5");
}

// State 1 means newly completed, state 2 already stamped. Rows 0, 2 and 4 therefore run a stamp,
// row 3 shows one from the start and row 1 stays open.
TEST_F(Mission_Board, NewlyCompletedMissionsStampOneAfterAnotherAndAddTheirPoints) {
    Missions({1, 0, 1, 2, 1});
    // Two points for each of three stamps make 6, one more than the threshold of 5, so the run
    // ends with one draw and a remainder of 1.
    g_Info.m_wMission_Value = 2;
    Open();
    EXPECT_EQ(m_pBoard->Stamp_Running(), 3);
    EXPECT_FALSE(Board_Enabled());
    // Even the open mission cannot be played while stamps are running.
    EXPECT_FALSE(m_pBoard->Row(1).s_pMenu->isEnabled());
    for (int i : {0, 2, 3, 4}) {
        ASSERT_NE(m_pBoard->Row(i).s_pStamp, nullptr) << i;
        // The state is already 2 after the first frame, long before the points arrive. That is why
        // the second Open below finds nothing left to stamp.
        EXPECT_EQ(g_Info.Get_MISSION_LIST()[i].m_State, 2) << i;
    }
    // Each stamp lands 0.5 s after its start (0.3 s apart), its point flies 1 s.
    const struct {
        // The points arrive at 0.5 + 1 = 1.5 s, then at 1.8 s and 2.1 s. The checks stand 0.05 s
        // before the first arrival and 0.05 s after each one; the board is enabled only with the
        // last.
        float until;  // seconds since opening
        int points;
        bool enabled;
    } steps[] = {{1.45f, 0, false}, {1.55f, 2, false}, {1.85f, 4, false}, {2.15f, 6, true}};
    // Open has already used one frame, so the first wait is 1.45 s less that frame. Waiting by
    // differences keeps the table in seconds since opening.
    float now = engine::TestKit::kFrame;
    for (const auto& s : steps) {
        m_Kit.seconds(s.until - now);
        now = s.until;
        SCOPED_TRACE(s.until);
        EXPECT_EQ(g_Info.Get_Mission_Bonus_Count(), s.points);
        EXPECT_EQ(Board_Enabled(), s.enabled);
    }
    EXPECT_EQ(m_pBoard->Stamp_Running(), 0);
    EXPECT_EQ(Points_Text(), "1/5");
    EXPECT_TRUE(m_pBoard->Pick_Count_Label()->isVisible());
    EXPECT_STREQ(m_pBoard->Pick_Count_Label()->getString(), "1");

    // Opened again: the stamps are there at once and add nothing.
    Open();
    EXPECT_EQ(m_pBoard->Stamp_Running(), 0);
    EXPECT_TRUE(Board_Enabled());
    // Three seconds is longer than the 2.1 s the whole stamp run took, so a point added twice
    // would have arrived by now.
    m_Kit.seconds(3.f);
    EXPECT_EQ(g_Info.Get_Mission_Bonus_Count(), 6);
}

// The count comes from the record and may not match its slots: -3 must give no rows, and 9 no more
// than Info::MISSION_MAX, so that the board never reads past the list.
TEST_F(Mission_Board, RecordCountOutsideTheSlotsIsClamped) {
    Missions({0, 0});
    for (int n : {-3, 0, 9}) {
        g_Info.Set_Mission_Count(n);
        SCOPED_TRACE(n);
        Open();
        EXPECT_EQ(m_pBoard->Row_Count(), n < 0 ? 0 : (n > Info::MISSION_MAX ? Info::MISSION_MAX : n));
    }
}

// ---- Points and draws -------------------------------------------------------

TEST_F(Mission_Board, PointsLabelGaugeAndDrawCount) {
    const struct {
        // The label and gauge show the remainder, the count shows the quotient: 12 points at 5 are
        // 2 draws with 2 left, so "2/5" and "2". With no draw the count label keeps the text "0"
        // but is hidden. A threshold of 0 must give zeros without dividing.
        int points, max;
        const char* label;
        float gauge;
        bool count_shown;
        const char* count;
    } cases[] = {
        {3, 5, "3/5", 3.f, false, "0"},
        {5, 5, "0/5", 0.f, true, "1"},
        {10, 5, "0/5", 0.f, true, "2"},
        {12, 5, "2/5", 2.f, true, "2"},
        {4, 0, "0/0", 0.f, false, "0"},  // a threshold of 0 from the server: no lottery
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + "/" + std::to_string(c.max));
        g_Info.Set_Mission_Bonus_Count(static_cast<unsigned short>(c.points));
        g_Info.Set_Mission_Bonus_Count_Max(static_cast<unsigned short>(c.max));
        Open();
        EXPECT_EQ(Points_Text(), c.label);
        EXPECT_FLOAT_EQ(m_pBoard->Point_Gage()->m_fValue, c.gauge);
        EXPECT_EQ(m_pBoard->Pick_Count_Label()->isVisible(), c.count_shown);
        EXPECT_STREQ(m_pBoard->Pick_Count_Label()->getString(), c.count);
    }
}

TEST_F(Mission_Board, TooFewPointsOpenTheHelpInsteadOfAnyRequest) {
    Serve();
    // The peer is ready to grant a draw, so a request sent by mistake would be accepted and
    // counted at the end.
    Answer(Reply_93(0, 0, 100, 100));
    // Below the threshold, and a lottery closed by a threshold of 0.
    const struct {
        int points, max;
    } boards[] = {{4, 5}, {40, 0}};
    for (const auto& b : boards) {
        g_Info.Set_Mission_Bonus_Count(static_cast<unsigned short>(b.points));
        g_Info.Set_Mission_Bonus_Count_Max(static_cast<unsigned short>(b.max));
        Open();
        for (bool lucky : {false, true}) {
            SCOPED_TRACE(std::to_string(b.points) + "/" + std::to_string(b.max) + (lucky ? " lucky" : " standard"));
            if (lucky) {
                m_pBoard->Callback_Luck(nullptr);
            } else {
                m_pBoard->Callback_Stand(nullptr);
            }
            EXPECT_TRUE(m_pBoard->Help_Popup()->isVisible());
            EXPECT_TRUE(m_pBoard->Dim_Layer()->isVisible());
            EXPECT_FALSE(m_pBoard->Pick_Popup()->isVisible());
            EXPECT_FALSE(Board_Enabled());
            // Closing the help must give the board back before the other button is tried, as both
            // go through the same popup.
            Press(&Scene_Mission::Callback_Mission_Point_Close);
            EXPECT_FALSE(m_pBoard->Help_Popup()->isVisible());
            EXPECT_FALSE(m_pBoard->Dim_Layer()->isVisible());
            EXPECT_TRUE(Board_Enabled());
        }
    }
    // No request thread was started, so none can still connect.
    EXPECT_EQ(Work_Threads_Running(), 0);
    EXPECT_EQ(m_Peer.Accepted(), 0);
}

// ---- The lottery request ----------------------------------------------------

// Each popup pressed where its buttons stand: one answer however often its
// buttons are pressed while it shrinks, and the board back only once it is gone.
TEST_F(Mission_Board, PopupsTakeOneAnswerAndTheBoardWaitsForThemToGo) {
    // Button positions are relative to their parent, so they are converted to world space for a
    // real tap. The 0.1 s afterwards lets the press take effect but is too short for a popup to
    // finish closing.
    auto tap = [this](engine::MenuItem* item) {
        m_Kit.tapAtGL(item->getParent()->convertToWorldSpace(item->getPosition()));
        m_Kit.seconds(0.1f);
    };
    // The record decides which popup comes up: 0 points lead to the help, 5 points to the
    // lucky-draw popup, and 5 jewels against a price of 10 from there to the shortage question.
    struct Case {
        const char* name;
        unsigned points;
        int star;
        engine::Layer* (Scene_Mission::*popup)() const;
    } cases[] = {
        {"help", 0, 50, &Scene_Mission::Help_Popup},
        {"lucky draw", 5, 50, &Scene_Mission::Pick_Popup},
        {"jewel shortage", 5, 5, &Scene_Mission::Jewel_Popup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Missions({0});
        g_Info.Set_Mission_Bonus_Count(static_cast<unsigned short>(c.points));
        g_Info.Set_Star(c.star);
        Open();
        engine::Layer* popup = (m_pBoard->*c.popup)();
        std::vector<engine::MenuItem*> answers;  // the closing answer first
        tap(c.points == 0 ? m_pBoard->Stand_Button() : m_pBoard->Luck_Button());
        // The shortage question is reached only through the lucky-draw popup, which must have
        // grown before its own button can be tapped.
        if (popup == m_pBoard->Jewel_Popup()) {
            m_Kit.seconds(0.2f);
            tap(m_pBoard->Pick_Luck_Button());
            m_Kit.seconds(0.25f);
            answers = {m_pBoard->Jewel_No_Button(), m_pBoard->Jewel_Yes_Button()};
            // Yes and No 180 points apart, edge to edge.
            const engine::Rect yes = m_pBoard->Jewel_Yes_Button()->boundingBox();
            const engine::Rect no = m_pBoard->Jewel_No_Button()->boundingBox();
            EXPECT_FLOAT_EQ(no.getMinX() - yes.getMaxX(), 180.f);
        } else if (popup == m_pBoard->Pick_Popup()) {
            answers = {m_pBoard->Pick_Close_Button(), m_pBoard->Pick_Luck_Button()};
        } else {
            answers = {m_pBoard->Help_Close_Button()};
        }
        m_Kit.seconds(0.25f);
        ASSERT_TRUE(popup->isVisible());
        EXPECT_FALSE(Board_Enabled());
        // Counted after the popup is open, so the clicks that led here are left out.
        const int clicks = game_test_fixture::Plays("SOUND_UI_Click.wav");
        tap(answers[0]);
        // The popup shrinks: its buttons are pressed again, each in a frame.
        for (engine::MenuItem* again : answers) {
            // These presses skip the wait inside tap, so they all fall while the popup is still
            // shrinking. The first repeats the closing answer; where there is a second button, it
            // is pressed as well.
            m_Kit.tapAtGL(again->getParent()->convertToWorldSpace(again->getPosition()));
            m_Kit.frame();
        }
        EXPECT_FALSE(Board_Enabled());
        m_Kit.seconds(0.3f);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_FALSE(m_pBoard->Dim_Layer()->isVisible());
        EXPECT_TRUE(Board_Enabled());
        // One click sound in all shows that the later presses were ignored. For the shortage
        // question, the board still running also shows that the late Yes did not open the shop.
        EXPECT_EQ(game_test_fixture::Plays("SOUND_UI_Click.wav"), clicks + 1);
        EXPECT_TRUE(Running<Scene_Mission>());
    }
    EXPECT_EQ(m_Peer.Accepted(), 0);
}

TEST_F(Mission_Board, StandardDrawSendsKindZeroAndShowsTheCoins) {
    Serve();
    Answer(Reply_93(0, 3, 700, 1700, 1, 44));
    // 8 points are one draw at 5 with 3 left, the same 3 the reply returns.
    g_Info.Set_Mission_Bonus_Count(8);
    Open();
    m_pBoard->Callback_Stand(nullptr);
    // The board is locked as soon as the request starts, so a second draw cannot be pressed while
    // the first is on its way.
    EXPECT_FALSE(Board_Enabled());
    Settle();
    const auto req = m_Peer.Requests();
    ASSERT_EQ(req.size(), 1u);
    // Little-endian fields: length 11, which counts what follows the first four bytes, then type
    // 0x5D = 93. Near the end come the echo byte 5A, the play index and the draw kind as four zero
    // bytes. The explicit size 15 is needed because the literal contains zero bytes.
    const std::string expected("\x0B\x00\x5D\x00\x88\x08\x5A\x04\x03\x02\x01\x00\x00\x00\x00", 15);
    EXPECT_EQ(req[0].m_Frame, expected);

    EXPECT_EQ(g_Info.Get_Mission_Bonus_Count(), 3);
    // Money is the new total from the reply, not a sum: 100 + 700 would give 800.
    EXPECT_EQ(g_Info.Get_Money(), 1700);
    // Flag 1 in the reply makes the board take over the jewel count of 44; the lucky-draw test
    // covers flag 0.
    EXPECT_EQ(g_Info.Get_Star(), 44);
    EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
    EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
    Util_Effect_Jewel_Box* box = m_pBoard->Reward_Box();
    ASSERT_TRUE(box->m_pBox_Layer->isVisible());
    EXPECT_EQ(box->m_Reward_Type, Util_Effect_Jewel_Box::REWARD_MONEY);
    EXPECT_EQ(box->m_Reward_Value, 700);
    EXPECT_STREQ(box->m_pReward_Label->getString(), "번깨머니 700 획득!!");
    EXPECT_EQ(Points_Text(), "3/5");
    EXPECT_FALSE(m_pBoard->Pick_Count_Label()->isVisible());
    // The request is over, but the reward popup still covers the board, so it stays locked.
    EXPECT_FALSE(Board_Enabled());

    // The board comes back once the reward popup is closed.
    box->Callback_Ok_End();
    m_Kit.frame();
    EXPECT_TRUE(Board_Enabled());
}

TEST_F(Mission_Board, LuckyDrawChecksTheJewelsFirst) {
    Serve();
    Answer(Reply_93(0, 0, 1000, 2000, 0, 1));
    g_Info.Set_Mission_Bonus_Count(5);
    // One jewel below the price of 10. Further down exactly 10 is enough, which pins the
    // comparison at the boundary.
    g_Info.Set_Star(9);
    Open();

    // Too few jewels: the shortage question, no request; "no" gives the board back.
    m_pBoard->Callback_Luck(nullptr);
    EXPECT_TRUE(m_pBoard->Pick_Popup()->isVisible());
    Press(&Scene_Mission::Callback_Pick_Luck);
    EXPECT_FALSE(m_pBoard->Pick_Popup()->isVisible());
    EXPECT_TRUE(m_pBoard->Jewel_Popup()->isVisible());
    // The dim layer stays up while one popup hands over to the next, and goes only with the last.
    EXPECT_TRUE(m_pBoard->Dim_Layer()->isVisible());
    Press(&Scene_Mission::Callback_Jewel_No);
    EXPECT_FALSE(m_pBoard->Jewel_Popup()->isVisible());
    EXPECT_FALSE(m_pBoard->Dim_Layer()->isVisible());
    EXPECT_TRUE(Board_Enabled());
    EXPECT_EQ(m_Peer.Accepted(), 0);

    // Closing the lucky-draw popup sends nothing either.
    m_pBoard->Callback_Luck(nullptr);
    Press(&Scene_Mission::Callback_Pick_Close);
    EXPECT_FALSE(m_pBoard->Pick_Popup()->isVisible());
    EXPECT_TRUE(Board_Enabled());
    EXPECT_EQ(m_Peer.Accepted(), 0);

    // Enough jewels: kind 1, and the coins shown as doubled; flag 0 keeps the jewels.
    g_Info.Set_Star(10);
    m_pBoard->Callback_Luck(nullptr);
    Press(&Scene_Mission::Callback_Pick_Luck);
    Settle();
    const auto req = m_Peer.Requests();
    ASSERT_EQ(req.size(), 1u);
    // The draw kind starts at byte 11, after length, type, two fixed bytes, the echo byte and the
    // play index: 2 + 2 + 2 + 1 + 4.
    EXPECT_EQ(req[0].m_Frame.substr(11), std::string("\x01\x00\x00\x00", 4));
    // The reply says 1 jewel, but with flag 0 that value must be ignored.
    EXPECT_EQ(g_Info.Get_Star(), 10);
    EXPECT_EQ(g_Info.Get_Money(), 2000);
    // The stored reward is the full 1000; only the text splits it into 500 x 2.
    EXPECT_EQ(m_pBoard->Reward_Box()->m_Reward_Value, 1000);
    EXPECT_STREQ(m_pBoard->Reward_Box()->m_pReward_Label->getString(), "번깨머니 500 x 2 획득!!");
}

TEST_F(Mission_Board, JewelShortageLeadsToTheJewelTabOfTheShopAndBack) {
    g_Info.Set_Mission_Bonus_Count(5);
    g_Info.Set_Star(0);
    // Starts on another tab, so the 1 below can only come from the Yes answer.
    g_Scene_Shop_Tab = 0;
    Open();
    m_pBoard->Callback_Luck(nullptr);
    Press(&Scene_Mission::Callback_Pick_Luck);
    ASSERT_TRUE(m_pBoard->Jewel_Popup()->isVisible());
    Press(&Scene_Mission::Callback_Jewel_Yes);
    m_Kit.frame();
    EXPECT_EQ(g_Scene_Shop_Tab, 1);
    EXPECT_EQ(g_Back_Scene_ID_Shop, 15);
    EXPECT_FALSE(Running<Scene_Mission>());
    // The alarm box is shared between screens and hangs under the one that is running. The board
    // may be gone by now, so only its address is compared and nothing is read through it.
    EXPECT_NE(gp_Util_Alarm_Box->getParent(), m_pBoard);
}

struct Failure_Case {
    const char* name;
    std::string reply;  // empty: the server refuses the connection
    int kind;           // alarm kind, -1 none
};
// GoogleTest finds this function by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const Failure_Case& c, std::ostream* os) { *os << c.name; }

class Mission_Pick_Failure : public Mission_Board, public ::testing::WithParamInterface<Failure_Case> {};

// A failed draw must leave points, money and jewels as they were, whichever way it fails. What
// differs is the board: a plain refusal unlocks it, while an alarm keeps it locked until the
// player answers.
TEST_P(Mission_Pick_Failure, GrantsNothing) {
    const Failure_Case& c = GetParam();
    if (c.reply.empty()) {
        Use_Port(m_Peer.Refusing_Port());
    } else {
        Serve();
        Answer(c.reply);
    }
    g_Info.Set_Mission_Bonus_Count(6);
    Open();
    m_pBoard->Callback_Stand(nullptr);
    if (c.kind < 0) {
        Settle();
        EXPECT_FALSE(gp_Util_Alarm_Box->isVisible());
        EXPECT_FALSE(gp_Util_Alarm_Loading->Get_Spinner()->isVisible());
        // A refusal gives the board back as it was.
        EXPECT_TRUE(Board_Enabled());
    } else {
        ASSERT_TRUE(Until([] { return gp_Util_Alarm_Box->isVisible(); }));
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Kind(), c.kind);
        EXPECT_EQ(gp_Util_Alarm_Box->Get_Packet_Type(), kPick);
        EXPECT_FALSE(Board_Enabled());
    }
    EXPECT_EQ(g_Info.Get_Mission_Bonus_Count(), 6);
    EXPECT_EQ(g_Info.Get_Money(), 100);
    EXPECT_EQ(g_Info.Get_Star(), 50);
    EXPECT_FALSE(m_pBoard->Reward_Box()->m_pBox_Layer->isVisible());
}

// Results 255, 250 and 240 raise alarm kinds 1, 3 and 2; 7 stands for any other refusal and raises
// none. The truncated reply reports success but stops after the coins, so it must count as an
// error before anything is stored. Names are plain letters because GoogleTest builds test names
// from them.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mission_Pick_Failure,
    ::testing::Values(Failure_Case{"refusal", Reply_93(7), -1}, Failure_Case{"unreachable", "", 0},
                      Failure_Case{"oldVersion", Reply_93(255), 1}, Failure_Case{"infoError", Reply_93(250), 3},
                      Failure_Case{"loginExpired", Reply_93(240), 2},
                      Failure_Case{"truncated", Peer_Frame(kPick).u8(0).u16(1).i32(5).Bytes(), 3}),
    [](const ::testing::TestParamInfo<Failure_Case>& i) { return std::string(i.param.name); });

TEST_F(Mission_Board, RetrySendsTheSameDrawAgain) {
    Serve();
    Answer(Reply_93(240));
    g_Info.Set_Mission_Bonus_Count(5);
    Open();
    m_pBoard->Callback_Luck(nullptr);
    Press(&Scene_Mission::Callback_Pick_Luck);
    ASSERT_TRUE(Until([] { return gp_Util_Alarm_Box->isVisible(); }));
    // The draw kind has to survive the failure, as the retry builds its request from it.
    ASSERT_EQ(m_pBoard->Pick_Kind(), Scene_Mission::PICK_LUCKY);

    // The new reply is set before the retry, which connects at once. The box is hidden by hand
    // because the answer is passed straight to the board instead of through a button of the box.
    Answer(Reply_93(0, 0, 300, 400, 1, 40));
    gp_Util_Alarm_Box->setVisible(false);
    m_pBoard->Result_Alarm_Box(kPick, Util_Alarm_Box::ACTION_RETRY);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(2, 5.0));
    ASSERT_TRUE(Until([this] { return m_pBoard->Reward_Box()->m_pBox_Layer->isVisible(); }));
    const auto req = m_Peer.Requests();
    // The whole frame is compared, so the retry may change neither the kind nor any other field.
    EXPECT_EQ(req[0].m_Frame, req[1].m_Frame);
    EXPECT_EQ(req[1].m_Frame.substr(11), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(g_Info.Get_Star(), 40);
}

TEST_F(Mission_Board, GiveUpRestartsAtTheLogo) {
    Use_Port(m_Peer.Refusing_Port());
    g_Info.Set_Mission_Bonus_Count(5);
    Open();
    m_pBoard->Callback_Stand(nullptr);
    ASSERT_TRUE(Until([] { return gp_Util_Alarm_Box->isVisible(); }));
    m_pBoard->Result_Alarm_Box(kPick, Util_Alarm_Box::ACTION_GIVE_UP);
    m_Kit.frame();
    EXPECT_TRUE(Running<Scene_Logo>());
    EXPECT_NE(g_Info.m_Play_Index, 0x01020304);  // the record was reset
}

// ---- Leaving ----------------------------------------------------------------

TEST_F(Mission_Board, PlayButtonOpensThePreGameScreenOfTheMissionsGame) {
    const struct {
        int condition;
        int game;  // last game id afterwards
    } cases[] = {{100, 0}, {502, 4}, {1502, 14}, {503, 2}, {99, 2}, {1600, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        // Set again for each case, so an untouched id shows as 2 and not as the result of the case
        // before.
        g_Info.Set_Last_Game_ID(2);
        Missions({2, 0}, {101, c.condition});
        Open();
        m_pBoard->Callback_List_Just(Play_Button(1));
        m_Kit.frame();
        EXPECT_EQ(g_Info.Get_Last_Game_ID(), c.game);
        EXPECT_TRUE(Running<Scene_Ready>());
    }
}

TEST_F(Mission_Board, CloseGoesBackToTheGameSelection) {
    Open();
    // The board holds the shared alarm layers while it runs and must let go of them when it
    // leaves, or they would go down with it.
    EXPECT_EQ(gp_Util_Alarm_Box->getParent(), m_pBoard);
    m_pBoard->Callback_Close(nullptr);
    m_Kit.frame();
    EXPECT_TRUE(Running<Scene_Select>());
    EXPECT_NE(gp_Util_Alarm_Loading->getParent(), m_pBoard);
}

TEST_F(Mission_Board, EndTimeShowsDaysHoursAndMinutes) {
    Open();
    // Copied into a string because the label's text changes with the next frame.
    const std::string before = m_pBoard->Time_Label()->getString();
    // The 59.5 s on top must not round the minutes up: 183899.5 s still reads 2 days, 3 hours and
    // 4 minutes, also after the frame below has taken its share.
    g_Info.m_fMission_Time = 2 * 86400 + 3 * 3600 + 4 * 60 + 59.5f;
    m_Kit.frame();
    EXPECT_EQ(std::string(m_pBoard->Time_Label()->getString()), "结束时间：2天 03时 04分");
    EXPECT_TRUE(m_pBoard->Time_Label()->isVisible());
    // With no time left the label shows a text without spaces, so it differs in form from the
    // running countdown.
    EXPECT_EQ(before, "结束时间：0天00时00分");
}

}  // namespace
