/*
 * Runs the game selection screen on a fake clock against a local peer that plays the game server.
 * The fixture resets g_Info and sets a six-game list, and a test changes what it needs before Open
 * builds the screen from it. Touches go in through the test kit, and results are read from the
 * screen's accessors, from g_Info and from the type of the scene then running. Requests run on a
 * real thread, so tests that expect one poll in real time while they run frames, and Wait_Idle has
 * to finish before a screen is released.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Game_Test_Fixture.h"
#include "Info.h"
#include "Net_Server_Info.h"
#include "Scene_CHAR_Book.h"
#include "Scene_CHAR_Buy.h"
#include "Scene_Fern_Village.h"
#include "Scene_Logo.h"
#include "Scene_Mission.h"
#include "Scene_Post.h"
#include "Scene_Rank.h"
#include "Scene_Ready.h"
#include "Scene_Select.h"
#include "Scene_Setting.h"
#include "Scene_Shop.h"
#include "Scene_White_Dog.h"
#include "Select_Player_Info.h"
#include "Sheet_Loop.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "Util_Core_Time.h"
#include "engine/Clock.h"
#include "engine/DigitLabel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"
#include "peers/Game_Server_Peer.h"

using peers::Peer_Frame;
using peers::Peer_Reply;

namespace {

using game_test_fixture::Use_Port;

const float kH = 800.f;

// A function template, so that Is<Scene_Post> can stand in a case table as a plain function
// pointer. A null node gives false.
template <class T>
bool Is(engine::Node* n) {
    return dynamic_cast<T*>(n) != nullptr;
}

// Games 0..n-1 of this order in the list, the rest none.
void Set_List(const std::vector<int>& ids) {
    for (int i = 0; i < Info::MG_COUNT; ++i) {
        // Every place is written, so nothing of an earlier list remains: {1, 0} gives 1, 0 and
        // then -1 up to the end. Ids beyond MG_COUNT are dropped.
        g_Info.m_MG_Order[i] = i < static_cast<int>(ids.size()) ? ids[i] : -1;
        g_Info.m_MG_Order_State[i] = 0;
    }
}

class Select : public ::testing::Test, protected game_test_fixture::Own_Alarm_Layers {
protected:
    void SetUp() override {
        g_Info.Reset();
        m_Port = m_Peer.Listen();
        ASSERT_NE(m_Port, 0);
        Use_Port(m_Port);
        ASSERT_NO_FATAL_FAILURE(Install_Alarm_Layers());
        // The global timer is swapped for one the test owns, so a test can set its flags itself;
        // the old pointer returns in TearDown.
        m_pKept_Time = gp_Util_Core_Time;
        m_pTime = new Util_Core_Time();
        gp_Util_Core_Time = m_pTime;
        // With all switches off the optional buttons are hidden and no mission request goes out;
        // tests turn on only what they need.
        std::memset(g_Info.m_bSwitch, 0, sizeof g_Info.m_bSwitch);
        g_Info.m_Lv = 1;
        g_Info.m_MG_Pick = 1;
        g_Info.m_Total_Score_Count = 5;
        // A countdown still running keeps the screen from asking for the mission list, even with
        // switch 13 on.
        g_Info.m_fMission_Time = 100.f;
        g_Info.m_Choco_Max = 5;
        g_Info.Set_Choco(5);
        for (int g = 0; g < Info::MG_COUNT; ++g) g_Info.Set_Score(g, 0, true);
        Set_List({1, 7, 13, 14, 4, 10});
    }
    void TearDown() override {
        // The order matters: the request thread must be idle, and the steps it handed over run,
        // before the screen they work on is released.
        m_Peer.Stop();
        Wait_Idle();
        if (m_pScreen) m_pScreen->release();
        m_pScreen = nullptr;
        m_Kit.frame();
        Restore_Alarm_Layers();
        // Restored before the release, so the global does not point at a freed timer.
        gp_Util_Core_Time = m_pKept_Time;
        m_pTime->release();
        Set_GAME_SERVER_INFO(nullptr, 0);
        g_Info.Reset();
    }
    // The fixture holds the last screen opened, so it can still be asked
    // about its request once the screen has been left.
    Scene_Select* Open() {
        // A test may open several screens in a row; the request of the one before must have ended
        // before its reference is given up.
        Wait_Idle();
        if (m_pScreen) m_pScreen->release();
        m_pScreen = Scene_Select::create();
        EXPECT_NE(m_pScreen, nullptr);
        m_pScreen->retain();
        m_Kit.runInScene(m_pScreen);
        m_Kit.frame();
        return m_pScreen;
    }
    engine::Node* Running() const {
        engine::Scene* s = m_Kit.runningScene();
        // The screen is the first child of the running scene. Null, when there is no scene or it
        // is empty, makes Shows false, since dynamic_cast of null is null.
        return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
    }
    template <class T>
    bool Shows() const {
        return dynamic_cast<T*>(Running()) != nullptr;
    }
    // Touches at GL points (y up), as the screen sees them.
    void Down(const engine::Point& p) { m_Kit.touchDown(p.x, kH - p.y); }
    void Move(const engine::Point& p) { m_Kit.touchMove(p.x, kH - p.y); }
    void Up(const engine::Point& p) { m_Kit.touchUp(p.x, kH - p.y); }
    // A drag begun on the first game whose centre lies between lo and hi (of
    // the height), moved in steps to the height to, and let go there.
    void Stroke(float lo, float hi, float to) {
        for (int s = 0; s < 2 * m_pScreen->Row_Count(); ++s) {
            const GAME_INFO_SLOT& slot = m_pScreen->Slot(s / 2, s % 2);
            const engine::Point p = slot.s_pButton->getPosition();
            // Buttons of empty slots have no icon and are passed over. With no game in the band
            // the stroke ends without touching anything.
            if (!slot.s_pIcon || p.y < lo * kH || p.y > hi * kH) continue;
            Down(p);
            const float step = to * kH > p.y ? 20.f : -20.f;
            for (float y = p.y; (step > 0) ? y < to * kH : y > to * kH; y += step) Move(engine::Point(p.x, y));
            Up(engine::Point(p.x, to * kH));
            m_Kit.seconds(0.2f);
            return;
        }
    }
    engine::Point Centre(int row, int col) const { return m_pScreen->Slot(row, col).s_pButton->getPosition(); }
    // The request thread is the only real-time part: wait for it, then run
    // the steps it handed to the GL thread.
    void Wait_Idle() {
        // Waits at most about 5 seconds of real time (1000 times 5 ms). The fake 0.2 s afterwards
        // only lets frames run the steps handed over.
        for (int i = 0; i < 1000 && game_test_fixture::Threads_Busy(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_Kit.seconds(0.2f);
    }

    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    peers::Game_Server_Peer m_Peer{20.0};
    int m_Port = 0;
    Scene_Select* m_pScreen = nullptr;
    Util_Core_Time* m_pTime = nullptr;
    Util_Core_Time* m_pKept_Time = nullptr;
};

TEST(UnlockLevels, GamesOpenByLevel) {
    struct Case {
        int level;
        std::vector<int> open;
    };
    const Case cases[] = {
        {1, {1, 7, 13}},
        {3, {1, 7, 13, 14}},
        {5, {1, 4, 7, 13, 14}},
        {8, {1, 4, 7, 10, 13, 14}},
        {11, {1, 4, 5, 7, 10, 13, 14}},
        {15, {1, 3, 4, 5, 7, 10, 13, 14}},
        {20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14}},
        {99, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14}},
    };
    for (const Case& c : cases) {
        std::vector<int> open;
        // Ids are collected in rising order, which is why the expected lists are sorted. Games 9
        // and 12 are missing even at level 99.
        for (int g = 0; g < Info::MG_COUNT; ++g)
            if (!isLocked(c.level, g)) open.push_back(g);
        EXPECT_EQ(open, c.open) << "level " << c.level;
    }
    // Ids on either side of the table get a level above all those tried, rather than 0, which
    // would open them.
    for (int id : {-1, 15, 1000}) EXPECT_EQ(getUnlockLV(id), 10000) << id;
}

// Rows are pairs of games with a minimum of three: 14 games need 7 rows, 15 need 8, none still
// gives 3. The slots stop at the first id that is no game, but the tab counts on past it: 1, 7,
// 13, 14, -1, 4, 10 shows four games yet has six valid ids, and one more makes the 7 on the tab.
TEST_F(Select, ListShapes) {
    struct Case {
        const char* name;
        std::vector<int> list;
        int rows;
        int games;  // slots showing a game, from the first
        int tab;    // number on the tab
    };
    const Case cases[] = {
        {"three", {1, 7, 13}, 3, 3, 4},
        {"fourteen", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 7, 14, 15},
        {"fifteen", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 8, 15, 16},
        {"none at 4", {1, 7, 13, 14, -1, 4, 10}, 3, 4, 7},
        {"no such game at 2", {1, 7, 22, 14}, 3, 2, 4},
        {"empty", {}, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set_List(c.list);
        Open();
        ASSERT_EQ(m_pScreen->Row_Count(), c.rows);
        EXPECT_EQ(std::string(m_pScreen->Tab_Label()->getString()), std::to_string(c.tab) + "个");
        for (int s = 0; s < 2 * c.rows; ++s) {
            const GAME_INFO_SLOT& slot = m_pScreen->Slot(s / 2, s % 2);
            EXPECT_NE(slot.s_pButton, nullptr) << s;
            EXPECT_EQ(slot.s_pIcon != nullptr, s < c.games) << s;
            if (s < c.games) { EXPECT_EQ(slot.s_ID, c.list[s]) << s; }
        }
    }
}

TEST_F(Select, ScrollingIsClampedAndOffForThreeRows) {
    struct Case {
        std::vector<int> list;
        float up;  // how far the first row can move up, design points
    };
    const Case cases[] = {
        {{1, 7, 13, 14, 4, 10}, 0.f},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 92.f * (7 - 3.55f)},
    };
    for (const Case& c : cases) {
        Set_List(c.list);
        Open();
        const float start = Centre(0, 0).y;
        // Row height is 92 and 3.55 rows fit in view. Seven rows leave 92 * 3.45 = 317.4 points to
        // move; three rows give 92 * -0.55 = -50.6, a range below zero, in which case the list
        // stays where it is.
        EXPECT_NEAR(m_pScreen->List_Y_Max() - m_pScreen->List_Y_Min(), c.up > 0 ? c.up : 92.f * (3 - 3.55f), 0.01f);
        // Strokes far up, then far down, each begun on a game inside the band.
        for (int i = 0; i < 3; ++i) Stroke(0.19f, 0.35f, 0.58f);
        // The band from 152 to 280 is 128 high, more than one 92-point row, so in the long list a
        // stroke finds a game to start on. Each stroke runs at least 184 points, three at least
        // 552, which is past the 317.4 available: what is measured is the stop.
        EXPECT_NEAR(Centre(0, 0).y - start, c.up, 0.01f);
        EXPECT_NEAR(Centre(1, 1).y, Centre(0, 0).y - 92.f, 0.01f);
        for (int i = 0; i < 3; ++i) Stroke(0.42f, 0.58f, 0.19f);
        EXPECT_NEAR(Centre(0, 0).y, start, 0.01f);
        EXPECT_TRUE(Shows<Scene_Select>());
    }
}

TEST_F(Select, TapsThatChooseAndTapsThatDoNot) {
    struct Case {
        const char* name;
        int down_slot;
        float move_y;  // vertical move before the end
        int up_slot;
        int stored;  // game id stored, -5 = none
        bool leaves;
    };
    // List 1, 7 / 13, 14 / 4, 10 at level 20: all open.
    const Case cases[] = {
        {"tap", 1, 0.f, 1, 7, true},
        {"small wobble", 2, 8.f, 2, 13, true},
        {"dragged", 1, 30.f, 1, -5, false},
        {"ends on another slot", 0, 0.f, 1, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Info.m_Lv = 20;
        // -5 is no game id, so it remains only if nothing was chosen.
        g_Info.Set_Last_Game_ID(-5);
        Open();
        const engine::Point a = Centre(c.down_slot / 2, c.down_slot % 2);
        Down(a);
        if (c.move_y != 0.f) {
            Move(engine::Point(a.x, a.y + c.move_y));
            // The finger returns to where it began, so only the path differs from a tap: 8 points
            // out is forgiven, 30 points cancels the choice although the release is on the same
            // slot.
            Move(a);
        }
        Up(Centre(c.up_slot / 2, c.up_slot % 2));
        m_Kit.seconds(0.2f);
        EXPECT_EQ(g_Info.Get_Last_Game_ID(), c.stored);
        EXPECT_EQ(Shows<Scene_Ready>(), c.leaves);
    }
}

TEST_F(Select, FeaturedGameIsChosenEvenWhenLocked) {
    g_Info.m_MG_Pick = 9;  // never unlocked
    Open();
    const engine::Point p = m_pScreen->Pick_Button()->getPosition();
    // The fixture's level is 1 and no level opens game 9, so the big button has to work without
    // the level check that the list applies.
    Down(p);
    Up(p);
    m_Kit.seconds(0.2f);
    EXPECT_EQ(g_Info.Get_Last_Game_ID(), 9);
    EXPECT_TRUE(Shows<Scene_Ready>());
}

TEST_F(Select, LockedGameOpensTheNoticeWithItsLevel) {
    g_Info.m_Lv = 19;
    Set_List({1, 0});
    // A score is set so that the missing label below is down to the lock, not to a score of 0.
    g_Info.Set_Score(0, 500, true);
    Open();
    const GAME_INFO_SLOT& locked = m_pScreen->Slot(0, 1);
    ASSERT_NE(locked.s_pLock, nullptr);
    EXPECT_EQ(locked.s_pScore, nullptr);
    EXPECT_EQ(m_pScreen->Slot(0, 0).s_pLock, nullptr);
    const float scale = locked.s_pButton->getScaleX();
    g_Info.Set_Last_Game_ID(-5);

    Down(Centre(0, 1));
    m_Kit.seconds(0.1f);
    EXPECT_FLOAT_EQ(locked.s_pButton->getScaleX(), scale);  // a locked button does not grow
    Up(Centre(0, 1));
    m_Kit.seconds(0.2f);
    ASSERT_NE(m_pScreen->Notice(), nullptr);
    EXPECT_EQ(std::string(m_pScreen->Notice_Label()->getString()), "需要达到20级才能解锁此游戏");
    EXPECT_TRUE(m_pScreen->Input_Locked());
    EXPECT_EQ(g_Info.Get_Last_Game_ID(), -5);
    // While the notice is up the list does not react.
    Down(Centre(0, 0));
    Up(Centre(0, 0));
    m_Kit.seconds(0.2f);
    EXPECT_TRUE(Shows<Scene_Select>());

    engine::Point ok = m_pScreen->Notice_OK()->getPosition();
    m_Kit.tapAtGL(ok);
    m_Kit.seconds(0.3f);
    EXPECT_EQ(m_pScreen->Notice(), nullptr);
    EXPECT_FALSE(m_pScreen->Input_Locked());
    Down(Centre(0, 0));
    Up(Centre(0, 0));
    m_Kit.seconds(0.2f);
    EXPECT_TRUE(Shows<Scene_Ready>());
}

TEST_F(Select, RankPlatesAndPlusMarks) {
    // Six games with scores and one without; the lowest of the six is not in the top five.
    g_Info.m_Lv = 20;
    Set_List({0, 1, 2, 3, 4, 5, 6});
    // List and ids run alike here, so one index serves as slot, game and score. From the top, 600,
    // 500, 400, 300 and 200 belong to games 1, 4, 5, 2 and 6; 100 is game 0.
    const int scores[] = {100, 600, 300, 0, 500, 400, 200};
    for (int g = 0; g < 7; ++g) g_Info.Set_Score(g, scores[g], true);
    g_Info.m_MG_Pick = 1;
    Open();
    EXPECT_NE(m_pScreen->Pick_Plus(), nullptr);
    EXPECT_NE(m_pScreen->Pick_Rank_Bg(), nullptr);
    for (int s = 0; s < 7; ++s) {
        const GAME_INFO_SLOT& slot = m_pScreen->Slot(s / 2, s % 2);
        EXPECT_EQ(slot.s_pRank_Bg != nullptr, scores[s] >= 1) << s;
        // Top five: games 1, 4, 5, 2, 6. The featured game 1 counts as one of
        // the five marks, so game 6, last in the list, is left without.
        const bool marked = s == 1 || s == 2 || s == 4 || s == 5;
        EXPECT_EQ(slot.s_pPlus != nullptr, marked) << s;
    }
}

TEST_F(Select, ButtonGlowsEndOnTheirEmptyFrame) {
    g_Info.m_bSwitch[13] = 1;  // the mission button and its glow
    Open();
    std::vector<engine::Sprite*> glows =
        engine::TestKit::findAllByPicture(m_Kit.runningScene(), "Eff_Btn_Event_Invite(174x36).png");
    ASSERT_EQ(glows.size(), 1u);
    for (engine::Sprite* s : engine::TestKit::findAllByPicture(m_Kit.runningScene(), kCardshop_Glow)) glows.push_back(s);
    ASSERT_EQ(glows.size(), 3u);
    // 21 cells of 0.05 s, then the empty frame through the 3 s pause.
    float t = engine::TestKit::kFrame;
    // 21 cells end at 1.05 s and one round lasts 4.05 s. So 0.5 shows a cell, 1.1 and 4.0 fall in
    // the pause, and 4.2 is 0.15 s into the second round.
    for (const auto& at : {std::make_pair(0.5f, true), {1.1f, false}, {4.f, false}, {4.2f, true}}) {
        m_Kit.seconds(at.first - t);
        t = at.first;
        for (engine::Sprite* s : glows) EXPECT_EQ(s->getTextureRect().size.width > 0.f, at.second) << "at " << t;
    }
}

TEST_F(Select, SwitchesOffHideTheirButtonsAndSendNothing) {
    // The countdown is over, which would send the request if switch 13 were on; so the switch
    // alone holds it back.
    g_Info.m_fMission_Time = 0.f;
    Open();
    for (int b : {Scene_Select::BTN_MISSION, Scene_Select::BTN_WHITE_DOG, Scene_Select::BTN_FERN_VILLAGE}) {
        EXPECT_FALSE(m_pScreen->Button_Item(b)->isVisible()) << b;
        EXPECT_FALSE(m_pScreen->Button_Item(b)->isEnabled()) << b;
    }
    EXPECT_EQ(m_pScreen->Bonus_Gage(0), nullptr);
    EXPECT_EQ(m_pScreen->Bonus_Gage(1), nullptr);
    m_Kit.seconds(0.5f);
    EXPECT_TRUE(m_Peer.Requests().empty());
    EXPECT_FALSE(m_pScreen->Input_Locked());
}

TEST_F(Select, MissionListAskedOnlyWhenItsCountdownIsOver) {
    // The answer waits until the taken input was seen, before the reply gives it back.
    game_test_fixture::Reply_Gate gate;
    m_Peer.On(87, gate.Hold([](const peers::Peer_Request&) { return Peer_Reply::Answer(Peer_Frame(87).u8(7).Bytes()); }));
    g_Info.m_bSwitch[13] = 1;
    g_Info.m_Echo_Byte = 0x11;
    g_Info.m_Play_Index = 0x0A0B0C0D;
    // The first pass, with a second left, must send nothing; the single request counted at the end
    // belongs to the pass at 0.
    for (float t : {1.f, 0.f}) {
        SCOPED_TRACE(t);
        g_Info.m_fMission_Time = t;
        Open();
        if (t == 0.f) {
            EXPECT_TRUE(m_pScreen->Input_Locked());
            gate.Open();
            ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
        }
        for (int i = 0; i < 400 && m_pScreen->Input_Locked(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_Kit.frame();
        }
        EXPECT_FALSE(m_pScreen->Input_Locked());
        EXPECT_TRUE(m_pScreen->Button_Item(Scene_Select::BTN_MISSION)->isEnabled());
    }
    const auto req = m_Peer.Requests();
    ASSERT_EQ(req.size(), 1u);
    // 57 00 is 87, low byte first; the byte 11 is the echo byte, and 0D 0C 0B 0A is the play index
    // 0x0A0B0C0D, low byte first as well. The length is passed because the string contains zero
    // bytes, at the first of which it would otherwise end.
    EXPECT_EQ(req[0].m_Frame, std::string("\x07\x00\x57\x00\x88\x08\x11\x0D\x0C\x0B\x0A", 11));
}

TEST_F(Select, UnreachableServerOpensTheBoxAndRetryAsksAgain) {
    Use_Port(m_Peer.Refusing_Port());
    g_Info.m_bSwitch[13] = 1;
    g_Info.m_fMission_Time = 0.f;
    Open();
    for (int i = 0; i < 400 && m_pBox->Get_Kind() == 0 && !m_pBox->isVisible(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_Kit.frame();
    }
    m_Kit.seconds(0.5f);
    EXPECT_EQ(m_pBox->Get_Packet_Type(), 87);
    EXPECT_EQ(m_pBox->Get_Kind(), 0);
    EXPECT_TRUE(m_pScreen->Input_Locked());

    Use_Port(m_Port);
    m_Peer.On(87, [](const peers::Peer_Request&) { return Peer_Reply::Answer(Peer_Frame(87).u8(7).Bytes()); });
    // Called as the box would when its retry is chosen. Packet type 87 tells the screen that the
    // answer is for its own request; type 11 below is ignored.
    m_pScreen->Result_Alarm_Box(87, Util_Alarm_Box::ACTION_RETRY);
    ASSERT_TRUE(m_Peer.Wait_For_Requests(1, 5.0));
    for (int i = 0; i < 400 && m_pScreen->Input_Locked(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_Kit.frame();
    }
    EXPECT_FALSE(m_pScreen->Input_Locked());
    // Other packet types are not this screen's.
    m_pScreen->Result_Alarm_Box(11, Util_Alarm_Box::ACTION_RETRY);
    m_Kit.seconds(0.2f);
    // Still the one retry: the refused attempt never reached the peer and type 11 sent nothing.
    EXPECT_EQ(m_Peer.Requests().size(), 1u);
    EXPECT_TRUE(Shows<Scene_Select>());
}

TEST_F(Select, GiveUpRestartsAtTheLogo) {
    Open();
    m_pScreen->Result_Alarm_Box(87, Util_Alarm_Box::ACTION_GIVE_UP);
    m_Kit.frame();
    EXPECT_TRUE(Shows<Scene_Logo>());
}

TEST_F(Select, ChocoCountdownAndItsChange) {
    g_Info.m_fChoco_Left = 125.f;
    // The order matters: the screen left open after the loop is the one with 3, whose countdown is
    // showing.
    for (int choco : {5, 3}) {
        g_Info.Set_Choco(choco);
        Open();
        EXPECT_EQ(m_pScreen->Choco_Time_Plate()->isVisible(), choco < 5) << choco;
        EXPECT_EQ(m_pScreen->Choco_Time_Label()->isVisible(), choco < 5) << choco;
    }
    EXPECT_EQ(std::string(m_pScreen->Choco_Time_Label()->getString()), "02:05");
    // 125 s reads 02:05 above; below zero the label stays at 00:00 instead of showing a minus.
    g_Info.m_fChoco_Left = -3.f;
    m_Kit.frame();
    EXPECT_EQ(std::string(m_pScreen->Choco_Time_Label()->getString()), "00:00");
    // The timer reports that Choco reached its maximum.
    g_Info.Set_Choco(5);
    // The count goes in before the flag: on the flag the screen reads the count again in its next
    // frame, hides the countdown at 5 of 5 and sets the flag back to 0.
    m_pTime->m_bChoco_Changed.store(1);
    m_Kit.frame();
    EXPECT_FALSE(m_pScreen->Choco_Time_Plate()->isVisible());
    EXPECT_FALSE(m_pScreen->Choco_Time_Label()->isVisible());
    EXPECT_EQ(std::string(m_pScreen->Choco_Label()->getString()), "5");
    EXPECT_EQ(m_pTime->m_bChoco_Changed.load(), 0);
}

TEST_F(Select, BonusCountdownsEndForGood) {
    g_Info.m_bSwitch[0] = g_Info.m_bSwitch[1] = 1;
    // Bonus 1 follows this time and bonus 0 the next one. 61.5 s reads 01:01, the fraction being
    // cut off and not rounded.
    g_Info.m_fWD_Bonus_Time = 61.5f;
    g_Info.m_fFv_Bonus_Time = 0.f;
    Open();
    EXPECT_NE(m_pScreen->Bonus_Gage(1), nullptr);
    EXPECT_FALSE(m_pScreen->Bonus_Plate(0)->isVisible());
    ASSERT_TRUE(m_pScreen->Bonus_Plate(1)->isVisible());
    EXPECT_EQ(std::string(m_pScreen->Bonus_Label(1)->getString()), "01:01");
    g_Info.m_fWD_Bonus_Time = 0.f;
    m_Kit.frame();
    EXPECT_FALSE(m_pScreen->Bonus_Plate(1)->isVisible());
    EXPECT_FALSE(m_pScreen->Bonus_Label(1)->isVisible());
    g_Info.m_fWD_Bonus_Time = 30.f;  // a new bonus does not bring it back here
    m_Kit.frame();
    EXPECT_FALSE(m_pScreen->Bonus_Plate(1)->isVisible());
}

TEST_F(Select, ButtonsLeadWhereTheySay) {
    struct Case {
        int button;
        int tab;  // g_Scene_Shop_Tab after, -1 unchanged
        bool (*shows)(engine::Node*);
    };
    auto is_shop = [](engine::Node* n) { return dynamic_cast<Scene_Shop*>(n) != nullptr; };
    auto is_rank = [](engine::Node* n) { return dynamic_cast<Scene_Rank*>(n) != nullptr; };
    auto is_mission = [](engine::Node* n) { return dynamic_cast<Scene_Mission*>(n) != nullptr; };
    const Case cases[] = {
        {Scene_Select::BTN_MONEY_CHARGE, 0, is_shop},
        {Scene_Select::BTN_STAR_CHARGE, 1, is_shop},
        {Scene_Select::BTN_CHOCO_CHARGE, 2, is_shop},
        {Scene_Select::BTN_BACK, -1, is_rank},
        {Scene_Select::BTN_MISSION, -1, is_mission},
    };
    g_Info.m_bSwitch[13] = 1;  // mission button on, countdown still running
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // -1 is no tab; it must still be there after the buttons that do not lead to the shop.
        g_Scene_Shop_Tab = -1;
        Open();
        m_Kit.tapAtGL(m_pScreen->Button_Item(c.button)->getPosition());
        m_Kit.seconds(0.3f);
        EXPECT_EQ(g_Scene_Shop_Tab, c.tab);
        EXPECT_TRUE(c.shows(Running()));
        if (c.shows == is_shop) {
            // The shop returns to the game selection.
            Info::Back_Scene(6);
            m_Kit.frame();
            EXPECT_TRUE(Shows<Scene_Select>());
        }
    }
    Open();
    m_Kit.backKey();
    m_Kit.frame();
    EXPECT_TRUE(Shows<Scene_Rank>());
}

TEST_F(Select, SideButtonsMoveToTheirScenesWhichRememberTheSelection) {
    struct Case {
        int button;
        int* back;  // the target's back-scene global
        bool (*shows)(engine::Node*);
        int clicks, barks;  // "SOUND_UI_Click.wav", "SOUND_GO_FK.wav"
    };
    // Scenes 8 (card-pack shop), 7 (card management), 10, 12, 13 and 14.
    const Case cases[] = {
        {Scene_Select::BTN_SHOP, &g_Back_Scene_ID_CHAR_Book, Is<Scene_CHAR_Book>, 1, 0},
        {Scene_Select::BTN_BAG, &g_Back_Scene_ID_CHAR_Buy, Is<Scene_CHAR_Buy>, 1, 0},
        {Scene_Select::BTN_POST, &g_Back_Scene_ID_Post, Is<Scene_Post>, 1, 0},
        {Scene_Select::BTN_SETTING, &g_Back_Scene_ID_Setting, Is<Scene_Setting>, 1, 0},
        {Scene_Select::BTN_WHITE_DOG, &g_Back_Scene_ID_WD, Is<Scene_White_Dog>, 0, 1},
        {Scene_Select::BTN_FERN_VILLAGE, &g_Back_Scene_ID_Fv, Is<Scene_Fern_Village>, 0, 0},
    };
    g_Info.m_bSwitch[0] = g_Info.m_bSwitch[1] = 1;  // the dog and village shortcuts
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Back-scene globals outlive the test, so each is put back at the end of its pass. The 2
        // set in between differs from the expected 3, so the 3 must come from the button.
        const int kept = *c.back;
        *c.back = 2;
        Open();
        // Reset after Open, so that only sounds caused by the tap are counted.
        engine::SoundEngine::instance().reset();
        m_Kit.tapAtGL(m_pScreen->Button_Item(c.button)->getPosition());
        m_Kit.seconds(0.3f);
        EXPECT_TRUE(c.shows(Running()));
        EXPECT_EQ(*c.back, 3);
        EXPECT_EQ(game_test_fixture::Plays("SOUND_UI_Click.wav"), c.clicks);
        EXPECT_EQ(game_test_fixture::Plays("SOUND_GO_FK.wav"), c.barks);
        game_test_fixture::Leave_Screen(m_Kit);
        *c.back = kept;
    }
}

}  // namespace

namespace {

TEST_F(Select, NoFeaturedGameLeavesOutTheBigButton) {
    // One id below and one above the games there are; both count as no featured game.
    for (int pick : {-1, 15}) {
        SCOPED_TRACE(pick);
        g_Info.m_MG_Pick = pick;
        g_Info.Set_Last_Game_ID(-5);
        Open();
        EXPECT_EQ(m_pScreen->Pick_Button(), nullptr);
        Down(engine::Point(240.f, 0.665f * kH));
        Up(engine::Point(240.f, 0.665f * kH));
        m_Kit.seconds(0.2f);
        EXPECT_EQ(g_Info.Get_Last_Game_ID(), -5);
        EXPECT_TRUE(Shows<Scene_Select>());
        // The list still works.
        Down(Centre(0, 0));
        Up(Centre(0, 0));
        m_Kit.seconds(0.2f);
        EXPECT_TRUE(Shows<Scene_Ready>());
    }
}

TEST_F(Select, ProfileButtonOpensThePanelOverALockedScreen) {
    Open();
    ASSERT_NE(m_pScreen->Player_Info(), nullptr);
    m_Kit.tapAtGL(m_pScreen->Button_Item(Scene_Select::BTN_PROFILE)->getPosition());
    m_Kit.seconds(0.3f);
    EXPECT_TRUE(m_pScreen->Player_Info()->Is_Open());
    // The panel takes the input when it opens, as its own tests check through the callback; here
    // the screen must turn that into a locked list.
    EXPECT_TRUE(m_pScreen->Input_Locked());
    // The list below does not react while the panel is up.
    Down(Centre(0, 0));
    Up(Centre(0, 0));
    m_Kit.seconds(0.2f);
    EXPECT_TRUE(Shows<Scene_Select>());
}

}  // namespace
