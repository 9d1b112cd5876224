// The frame's life cycle: READY and GO, the clock, FINISH, Game_Over after
// 2.6 s and the hand-over to the tip screen; pause, quit and the first-play
// tutorial.
#include "frame_fixture.h"

#include "Menu_Ex.h"
#include "Scene_Game_UI_Tutorial.h"
#include "engine/DigitLabel.h"
#include "engine/Sprite.h"

namespace frame_test {
namespace {

// Reads the text drawn on the label, so a test can check its format ("00.00") apart from the float
// that Get_Time() gives.
const char* Clock_Text(Scene_Game_UI* ui) { return ui->m_pTime_Label->getString(); }

// Calls the hooks on a bare base layer, with no frame around it. None of the three may start the
// game as a side effect; m_bGame_Start turns true through Game_Start alone.
TEST_F(Frame, BaseLayerFlagsAndHooks) {
    Scene_Game_Base base;
    EXPECT_FALSE(base.m_bGame_Start);
    EXPECT_FALSE(base.m_bFever_Flag);
    base.Game_Over();
    base.Fever_Stage_Change(3, true);
    base.Result_Alarm_Box(113, 1);
    EXPECT_FALSE(base.m_bGame_Start);
    base.Game_Start();
    EXPECT_TRUE(base.m_bGame_Start);
}

TEST_F(Frame, FromReadyThroughFinishToTheTipScreen) {
    // Any value but 200 will do here. The check for 200 at the end then proves that the hand-over
    // itself wrote the type.
    g_Tip_Type = 100;
    Start(0);
    EXPECT_TRUE(g_InGame);
    EXPECT_EQ(gp_Scene_Game_UI_Pause->getParent(), m_pUI);
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_READY);
    EXPECT_EQ(Plays("SOUND_UI_Voice_Ready.wav"), 1);
    EXPECT_EQ(engine::SoundEngine::instance().musicFile(), "MUSIC_MG.mp3");

    // Nothing counts before GO is over: not the clock, not the combo timer.
    m_Kit.seconds(3.4f);
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_READY);
    EXPECT_STREQ(Clock_Text(m_pUI), "50.00");
    EXPECT_EQ(Plays("SOUND_UI_Voice_Go.wav"), 1);
    Through_Opening();
    ASSERT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);

    // The clock starts from 50 once PLAYING begins, so 10 s leave about 40. The tolerance takes up
    // the frame in which the state changed and the rounding of many small steps.
    m_Kit.seconds(10.f);
    EXPECT_NEAR(m_pUI->Get_Time(), 40.f, 0.05f);
    m_pUI->Set_Score(10, 100, 100, 0.3f);
    // 10 s and 39.9 s make 49.9 of the 50, so the game must still run. The last 0.1 s falls within
    // the 0.2 s that Until may spend.
    m_Kit.seconds(39.9f);
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    ASSERT_TRUE(Until([this] { return m_pUI->m_Game_State == Scene_Game_UI::STATE_FINISHED; }, 0.2f));
    // An exact zero, although the last step rarely lands on it: the clock has to be clamped at the
    // end, or the label could show a negative rest.
    EXPECT_EQ(m_pUI->Get_Time(), 0.f);
    EXPECT_STREQ(Clock_Text(m_pUI), "00.00");
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), 10);
    EXPECT_EQ(Plays("SOUND_UI_Finish.wav"), 1);

    // Game_Over comes with the end of the FINISH banner, 2.6 s after state 3.
    m_Kit.seconds(2.5f);
    EXPECT_EQ(Test_Game::s_Game_Overs, 0);
    EXPECT_FALSE(Tip_Is_Running());
    // 2.5 s and 0.2 s put the 2.6 s of the banner between two checks, so a call that comes too
    // early fails as well as one that comes too late. The exact count also catches a second call.
    m_Kit.seconds(0.2f);
    EXPECT_EQ(Test_Game::s_Game_Overs, 1);
    m_Kit.frames(2);
    EXPECT_TRUE(Tip_Is_Running());
    EXPECT_EQ(g_Tip_Type, 200);
    EXPECT_EQ(gp_Scene_Game_UI_Pause->getParent(), nullptr);  // detached, kept
    EXPECT_FALSE(g_InGame);
}

// One start of the clock: what is set in g_Info before Start, and the time expected from it, both
// as label text and as a number.
struct Clock_Case {
    const char* name;
    bool item0;
    bool box;
    // Goes in as the first argument of Set_Item_Kind. It is -1 in the rows without the box and 0
    // in the row where the box adds its own 5 s.
    int kind0;
    const char* shown;
    float seconds;
};

class Frame_Clock_Start : public Frame, public ::testing::WithParamInterface<Clock_Case> {};

TEST_P(Frame_Clock_Start, StartsFullWithTheItemSeconds) {
    const Clock_Case& c = GetParam();
    g_Info.Set_Game_Item(0, c.item0);
    g_Info.Set_Game_Item(3, c.box);
    g_Info.Set_Item_Kind(c.kind0, -1);
    Start(3);
    EXPECT_STREQ(Clock_Text(m_pUI), c.shown);
    EXPECT_EQ(m_pUI->Get_Time(), c.seconds);
    // The gauge is full at 232 whatever the start time, so its width must be scaled by the seconds
    // of this game and not by a fixed 50. With 60 s on the clock, 30 s later it stands at 232 * 30
    // / 60 = 116.
    EXPECT_EQ(m_pUI->m_pTime_Gauge->getTextureRect().size.width, 232.f);
    Through_Opening();
    m_Kit.seconds(c.seconds / 2.f);
    EXPECT_NEAR(m_pUI->m_pTime_Gauge->getTextureRect().size.width, 116.f, 0.5f);
}

// The seconds add up: 50 plain, 50 + 5 with the item, 50 + 5 + 5 with the prize too. The name
// field becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Frame_Clock_Start,
                         ::testing::Values(Clock_Case{"plain", false, false, -1, "50.00", 50.f},
                                           Clock_Case{"timeItem", true, false, -1, "55.00", 55.f},
                                           Clock_Case{"timeItemAndPrize", true, true, 0, "60.00", 60.f}),
                         [](const ::testing::TestParamInfo<Clock_Case>& i) { return std::string(i.param.name); });

TEST_F(Frame, CountdownTicksSixTimesInTheLastFiveSeconds) {
    Start(0);
    Through_Opening();
    // Whole seconds on the clock at each tick, frame by frame to the finish.
    std::vector<int> ticks;
    // The number of ticks played up to the frame before. A rise against it marks a tick in this
    // very frame, which ties the sound to the clock's value at that moment.
    int heard = 0;
    while (m_pUI->m_Game_State == Scene_Game_UI::STATE_PLAYING) {
        m_Kit.frame();
        const int now = Plays("SOUND_UI_timer.wav");
        // The cast cuts the fraction off: 4.99 and 4.97 both give 4, which is why 4 stands twice
        // in the expected list, and the last tick gives 0 while a fraction of a second or nothing
        // is left.
        if (now > heard) ticks.push_back(static_cast<int>(m_pUI->Get_Time()));
        EXPECT_LE(now, heard + 1);
        heard = now;
    }
    // The first step at 5 s or less and the very next one, then 3, 2, 1, 0.
    EXPECT_EQ(ticks, (std::vector<int>{4, 4, 3, 2, 1, 0}));
}

TEST_F(Frame, AFrameAfterAPauseCountsNothing) {
    Start(0);
    Through_Opening();
    const float before = m_pUI->Get_Time();
    // A long stop of the whole engine (background, help) marks the next step.
    m_Clock->step(30.0);
    // With the flag up, the next step drops its whole delta, here the 30 s just added, and clears
    // the flag. Without it the clock would lose more than half of the game in one frame.
    g_Pause_Time = true;
    m_Kit.frame();
    EXPECT_FALSE(g_Pause_Time);
    EXPECT_NEAR(m_pUI->Get_Time(), before, 0.001f);
    // The flag is good for one step only. This frame has no flag and must count in full, even
    // though it is a long one.
    m_Kit.frame(0.5f);
    EXPECT_NEAR(m_pUI->Get_Time(), before - 0.5f, 0.002f);
}

TEST_F(Frame, PausedDirectorAndContinueCountNoTime) {
    Start(0);
    Through_Opening();
    // The same callback serves both ways: this call pauses, and the second one below continues the
    // game.
    m_pUI->Callback_Pause(nullptr);
    m_Kit.seconds(0.2f);
    ASSERT_TRUE(g_Pause);
    ASSERT_TRUE(engine::Director::instance().isPaused());
    const float before = m_pUI->Get_Time();
    m_Kit.seconds(20.f);
    m_pUI->Callback_Pause(nullptr);
    m_Kit.seconds(0.2f);
    EXPECT_FALSE(g_Pause);
    // The value before was read when the pause already held, so the 20 s must leave no trace. Only
    // the 0.2 s run after the second call come off.
    EXPECT_NEAR(m_pUI->Get_Time(), before - 0.2f, 0.05f);
}

TEST_F(Frame, ThePauseButtonTakesTheNextPressAtItsOwnSize) {
    Start(2);
    Through_Opening();
    // Both buttons are looked up once and used in both rounds, so they have to outlive a pause and
    // a continue.
    engine::Node* pause = m_pUI->m_pPause_Menu->getChildren().front();
    engine::Node* resume = gp_Scene_Game_UI_Pause->Get_Menu()->getChildren().front();
    // The second round is the real check: a pause button left enlarged or disabled by the first
    // pause would miss its press or fail the size check here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Press(pause);
        m_Kit.seconds(0.2f);
        ASSERT_TRUE(g_Pause);
        ASSERT_TRUE(engine::Director::instance().isPaused());
        Press(resume);
        m_Kit.seconds(0.2f);
        EXPECT_FALSE(g_Pause);
        EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
        Expect_Own_Size(pause);
    }
}

TEST_F(Frame, QuitFromThePauseLayerStoresTheScoreWithoutFinish) {
    Start(2);
    Through_Opening();
    m_pUI->Set_Score(40, 10, 10, 0.1f);
    m_pUI->Callback_Pause(nullptr);
    m_Kit.seconds(0.2f);
    gp_Scene_Game_UI_Pause->Callback_Quit(nullptr);
    m_Kit.seconds(0.3f);
    EXPECT_TRUE(Tip_Is_Running());
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), 40);
    EXPECT_EQ(g_Tip_Type, 200);
    // Quitting goes straight to the tip screen. The score is stored all the same, but neither the
    // FINISH banner nor Game_Over has a part in it.
    EXPECT_EQ(Test_Game::s_Game_Overs, 0);
    EXPECT_EQ(Plays("SOUND_UI_Finish.wav"), 0);
    // The director is one shared instance, so a pause left on it would carry over into whatever
    // runs next.
    engine::Director::instance().resume();
}

TEST_F(Frame, FirstPlayShowsTheTutorialAndTheOpeningWaits) {
    // This call is what makes it a first play. PlayedGameShowsNoTutorial sets the same last game
    // but leaves this out, and its tutorial stays hidden.
    g_Info.Set_Score(4, 0, true);
    g_Info.Set_Last_Game_ID(4);
    Start(4);
    ASSERT_NE(m_pUI->m_pTutorial, nullptr);
    EXPECT_TRUE(m_pUI->m_pTutorial->isVisible());
    // Five seconds pass with no change of state, so the opening does not run unseen behind the
    // tutorial. It starts after the tap, and the full 50 s are still there when play begins.
    m_Kit.seconds(5.f);
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_READY);
    EXPECT_STREQ(Clock_Text(m_pUI), "50.00");
    m_Kit.tap(240, 400);
    m_Kit.frame();
    EXPECT_FALSE(m_pUI->m_pTutorial->isVisible());
    Through_Opening();
    EXPECT_EQ(m_pUI->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    EXPECT_NEAR(m_pUI->Get_Time(), 50.f, 0.1f);
}

TEST_F(Frame, PlayedGameShowsNoTutorial) {
    g_Info.Set_Last_Game_ID(4);
    Start(4);
    ASSERT_NE(m_pUI->m_pTutorial, nullptr);
    EXPECT_FALSE(m_pUI->m_pTutorial->isVisible());
}

struct Bonus_Length_Case {
    int id;
    float length;
};

TEST_F(Frame, BonusLengthAndStageTableByGame) {
    const Bonus_Length_Case cases[] = {{0, 5},  {1, 1},   {2, 20},  {4, 20}, {5, 9},  {6, 9},  {7, 40}, {8, 30},
                                       {9, 14}, {10, 40}, {11, 35}, {12, 40}, {13, 6}, {14, 50}};
    Start(0);
    // All rows go through the same frame, so each call must overwrite the length left by the row
    // before, for example 5, then 1, then 20.
    for (const Bonus_Length_Case& c : cases) {
        m_pUI->Set_Game_Base(m_pGame, c.id);
        EXPECT_EQ(m_pUI->m_fBonus_Time_Max, c.length) << c.id;
    }
    EXPECT_EQ(m_pUI->m_Fever_Stage_Max[12][0], 30);
    EXPECT_EQ(m_pUI->m_Fever_Stage_Max[12][1], 40);
    EXPECT_EQ(m_pUI->m_Fever_Stage_Max[12][2], 50);
    EXPECT_EQ(m_pUI->m_Fever_Stage_Max[10][2], 20);
    // An id outside 0-14 never indexes the tables.
    m_pUI->Set_Game_Base(m_pGame, 15);
    // The last valid id set was 14, so a 0 here shows that the bad id was replaced and not just
    // ignored.
    EXPECT_EQ(m_pUI->m_Game_ID, 0);
}

}  // namespace
}  // namespace frame_test

namespace frame_test {
namespace {

struct Nickname_Case {
    const char* name;
    std::string nickname;
    std::string shown;
};

class Frame_Target_Name : public Frame, public ::testing::WithParamInterface<Nickname_Case> {};

// Twelve letters are 120 wide and become seven and two dots, 70 + 20 = 90. Five CJK characters are
// 100 wide and become three and three dots, 60 + 30 = 90. Those three take nine bytes, and a cut
// at any byte between would leave a broken character.
TEST_P(Frame_Target_Name, LongNamesAreShortenedByWholeCharacters) {
    const Nickname_Case& c = GetParam();
    // The name must be in g_Info before Start. snprintf keeps within the field and ends it with a
    // zero, so a name longer than the field arrives already cut.
    std::snprintf(g_Info.m_Target_Nickname, sizeof g_Info.m_Target_Nickname, "%s", c.nickname.c_str());
    Start(0);
    EXPECT_EQ(std::string(m_pUI->m_Target_Nickname), c.shown);
}

// At 20 points an ASCII byte is 10 wide and a CJK character 20, on a 480-wide screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, Frame_Target_Name,
    ::testing::Values(Nickname_Case{"fits", "abcdefgh", "abcdefgh"},
                      Nickname_Case{"empty", "", ""},
                      Nickname_Case{"long", "abcdefghijkl", "abcdefg.."},
                      Nickname_Case{"wide", "\xE4\xB8\x8B\xE4\xB8\x80\xE4\xB8\xAA\xE7\x9B\xAE\xE6\xA0\x87",
                                    "\xE4\xB8\x8B\xE4\xB8\x80\xE4\xB8\xAA..."},
                      Nickname_Case{"aboveTheKeptBytes", std::string(60, 'x'), "xxxxxxx.."}),
    [](const ::testing::TestParamInfo<Nickname_Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace frame_test
