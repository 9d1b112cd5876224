/*
 * Opens the pause menu in each supported way on a minimal game and checks what is frozen, what
 * comes back and what is left behind. The state under test is spread over process-wide flags
 * (g_Pause, doingPause, g_Pause_Time, g_gotoHelp), the director, the sound engine and a single
 * pause layer shared by the tests. SetUp therefore resets the flags and plays on until the game is
 * in STATE_PLAYING, and TearDown undoes what would leak into the next test. A test then triggers
 * the pause, runs 0.2 s so the popup finishes opening, and leaves by Continue, Quit or Help.
 */
#include "Scene_Game_UI_Pause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "AppDelegate.h"
#include "Info.h"
#include "Scene_Game_Base.h"
#include "Scene_Game_UI.h"
#include "Scene_Game_UI_Tutorial.h"
#include "Scene_Tip.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MoveBy.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/TestKit.h"

namespace {

// Set when the frame asks the game to finish (the game is gone after a quit).
bool s_Game_Over = false;

// Stands in for a mini-game: binds a frame as every game does.
class Pause_Test_Game : public Scene_Game_Base {
public:
    bool init() override {
        if (!Scene_Game_Base::init()) return false;
        setTouchEnabled(true);
        m_pFrame = Scene_Game_UI::create();
        // The frame is bound to the game before it joins the tree. Index 0 is also the one SetUp
        // uses for the last game id and the best score.
        m_pFrame->Set_Game_Base(this, 0);
        addChild(m_pFrame, 10);
        return true;
    }
    void Game_Over() override { s_Game_Over = true; }

    Scene_Game_UI* m_pFrame = nullptr;
};

class PauseTest : public ::testing::Test {
public:
    void SetUp() override {
        g_Pause = g_Pause_Time = g_gotoHelp = doingPause = false;
        UI_Pause_Btn_Type = Scene_Game_UI_Pause::BTN_NONE;
        s_Game_Over = false;
        // The best scores live in the global g_Info, so the whole array is kept here and copied
        // back in TearDown.
        std::copy(std::begin(g_Info.m_Best_Score), std::end(g_Info.m_Best_Score), m_Saved_Best);
        g_Info.Set_Last_Game_ID(0);
        g_Info.m_Best_Score[0] = 500;  // not a first play: no tutorial
        if (!gp_Scene_Game_UI_Pause) {
            // As the title screen does: one layer for the whole process.
            gp_Scene_Game_UI_Pause = new Scene_Game_UI_Pause();
            gp_Scene_Game_UI_Pause->init();
        }
        // The game is autoreleased, so the running scene keeps it alive. m_pGame is a plain
        // pointer and must not be used once that scene has been replaced.
        m_pGame = new Pause_Test_Game();
        m_pGame->init();
        m_pGame->autorelease();
        m_Kit.runInScene(m_pGame);
        // The music has to be playing before a test starts, or the later change to Paused and back
        // would prove nothing.
        Sound().reset();
        Sound().playBackgroundMusic("MUSIC_MG.mp3");
        // READY and GO are over well within six seconds.
        m_Kit.seconds(6.f);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a game that
        // hasn't reached play.
        ASSERT_EQ(Frame()->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    }
    void TearDown() override {
        // A test may stop while the director is still paused, and the director outlives the
        // fixture.
        engine::Director::instance().resume();
        std::copy(std::begin(m_Saved_Best), std::end(m_Saved_Best), g_Info.m_Best_Score);
        // The layer is detached without cleanup because the next test uses the same object again.
        if (gp_Scene_Game_UI_Pause->getParent()) gp_Scene_Game_UI_Pause->removeFromParentAndCleanup(false);
    }

    static engine::SoundEngine& Sound() { return engine::SoundEngine::instance(); }
    Scene_Game_UI* Frame() const { return m_pGame->m_pFrame; }
    Scene_Game_UI_Pause& Pause() const { return *gp_Scene_Game_UI_Pause; }
    // Taps the button as a player would. The item's position is relative to its parent, so the
    // parent converts it to world space first. The index is the item's place among the menu's
    // children, which the enum below has to match.
    void Press(int button) {
        engine::Node* item = Pause().Get_Menu()->getChildren().at(button);
        m_Kit.tapAtGL(item->getParent()->convertToWorldSpace(item->getPosition()));
    }
    enum { CONTINUE = 0, QUIT = 1, HELP = 2 };

    // Paused for good: popup open, director still, game input off.
    void Expect_Paused() const {
        EXPECT_TRUE(g_Pause);
        EXPECT_TRUE(Pause().Is_Shown());
        EXPECT_TRUE(engine::Director::instance().isPaused());
        // doingPause is true only while the popup is opening; a finished pause has it cleared and
        // g_Pause still set.
        EXPECT_FALSE(doingPause);
        EXPECT_FALSE(m_pGame->isTouchEnabled());
    }
    void Expect_Playing() const {
        EXPECT_FALSE(g_Pause);
        EXPECT_FALSE(Pause().Is_Shown());
        EXPECT_FALSE(engine::Director::instance().isPaused());
        EXPECT_FALSE(doingPause);
        EXPECT_TRUE(m_pGame->isTouchEnabled());
        EXPECT_EQ(Frame()->m_Game_State, Scene_Game_UI::STATE_PLAYING);
    }

    // After a resume the clock lost at most the seconds played since (plus a
    // frame): none of the paused time counted.
    void Expect_Clock_Counted_Only(float before, float played) const {
        // The game clock counts down. With 40 s before and 0.2 s played, the time must lie between
        // 39.8 s less two frames and 40 s, so five paused seconds counted by mistake would fall
        // well below the range.
        EXPECT_LE(Frame()->Get_Time(), before);
        EXPECT_GE(Frame()->Get_Time(), before - played - 2 * engine::TestKit::kFrame);
    }

    int m_Saved_Best[Info::MG_COUNT] = {};
    // Declared before m_Kit, so the fake clock is built first and is still there when the kit is
    // destroyed.
    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    Pause_Test_Game* m_pGame = nullptr;
};

TEST_F(PauseTest, EveryWayInPausesOnceAndFreezesTheGame) {
    AppDelegate app;
    AppDelegate::Set_Background_Wait(0);
    // The writer is a static setting that outlasts this app object, so the test replaces it with
    // one that does nothing and clears it at the end.
    AppDelegate::Set_Prefs_Writer([](const char*, const char*, const char*) {});
    struct Case {
        const char* name;
        void (*open)(PauseTest&, AppDelegate&);
        bool again_while_opening;  // a second request is ignored while the popup grows
        bool again_when_paused;    // ... and once it is open
    };
    const Case cases[] = {
        // The pause button toggles; it cannot fire once the director stands still.
        {"pause button", [](PauseTest& t, AppDelegate&) { t.Frame()->Callback_Pause(nullptr); }, false, false},
        // A back key in the open popup is Continue (its own test).
        {"back key", [](PauseTest& t, AppDelegate&) { t.m_Kit.backKey(); }, true, false},
        {"background", [](PauseTest&, AppDelegate& a) { a.applicationDidEnterBackground(); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* mover = engine::Node::create();
        m_pGame->addChild(mover);
        // The mover covers 10 units a second for 10 s, so its x shows whether actions ran during
        // any stretch of the test.
        mover->runAction(engine::MoveBy::create(10.f, engine::Point(100, 0)));

        c.open(*this, app);
        EXPECT_TRUE(g_Pause);
        EXPECT_TRUE(doingPause);
        EXPECT_EQ(Sound().musicState(), engine::SoundEngine::MusicState::Paused);
        // This comes before any frame has run, so the second request meets a popup that has only
        // begun to open.
        if (c.again_while_opening) c.open(*this, app);
        m_Kit.seconds(0.2f);
        Expect_Paused();

        // Paused: actions, timers and the clock stand still.
        const float time = Frame()->Get_Time();
        const float x = mover->getPosition().x;
        m_Kit.seconds(5.f);
        if (c.again_when_paused) c.open(*this, app);
        m_Kit.seconds(1.f);
        // Exact equality is meant: not even one frame may be taken off the clock during the six
        // paused seconds.
        EXPECT_EQ(Frame()->Get_Time(), time);
        EXPECT_EQ(mover->getPosition().x, x);
        Expect_Paused();

        Press(CONTINUE);
        EXPECT_EQ(UI_Pause_Btn_Type, Scene_Game_UI_Pause::BTN_CONTINUE);
        EXPECT_EQ(Sound().musicState(), engine::SoundEngine::MusicState::Playing);
        // The button type and the music change at the press itself; the remaining flags are
        // checked after 0.2 s, when the popup has closed. The cases share one game, so each has to
        // end in normal play for the next to start from.
        m_Kit.seconds(0.2f);
        Expect_Clock_Counted_Only(time, 0.2f);
        EXPECT_GT(mover->getPosition().x, x);
        Expect_Playing();
        mover->removeFromParent();
    }
    AppDelegate::Set_Prefs_Writer(nullptr);
}

TEST_F(PauseTest, BackKeyInTheOpenPopupContinues) {
    m_Kit.backKey();
    m_Kit.seconds(0.2f);
    Expect_Paused();
    const float time = Frame()->Get_Time();
    m_Kit.seconds(3.f);
    m_Kit.backKey();
    // The key leads to the same result as a tap on Continue, and the flag and the music are
    // already back before the next frame runs.
    EXPECT_EQ(UI_Pause_Btn_Type, Scene_Game_UI_Pause::BTN_CONTINUE);
    EXPECT_FALSE(g_Pause);
    EXPECT_EQ(Sound().musicState(), engine::SoundEngine::MusicState::Playing);
    m_Kit.seconds(0.2f);
    Expect_Clock_Counted_Only(time, 0.2f);
    Expect_Playing();
}

TEST_F(PauseTest, QuitStoresTheScoreAndLeavesForTheTipScreen) {
    // The score is set to a value the other fields don't hold, and the last score and tip type are
    // cleared, so the values found later must come from quitting.
    Frame()->m_Score = 4321;
    g_Info.Set_Last_Game_Score(0);
    g_Tip_Type = 0;
    Frame()->Callback_Pause(nullptr);
    m_Kit.seconds(0.2f);
    Press(QUIT);
    EXPECT_EQ(UI_Pause_Btn_Type, Scene_Game_UI_Pause::BTN_QUIT);
    // The director has to run again straight after the press, since the change to the tip screen
    // happens in the frames that follow.
    EXPECT_FALSE(engine::Director::instance().isPaused());
    m_Kit.seconds(0.2f);

    EXPECT_EQ(g_Info.Get_Last_Game_Score(), 4321);
    EXPECT_EQ(g_Tip_Type, 200);
    EXPECT_FALSE(s_Game_Over);  // no FINISH, no Game_Over
    EXPECT_FALSE(doingPause);
    EXPECT_FALSE(g_Pause);
    // The one pause layer survives its frame, closed and ready for the next game.
    EXPECT_EQ(Pause().getParent(), nullptr);
    EXPECT_FALSE(Pause().Is_Shown());
    // The shared layer must drop its link to the frame it served, because it lives on after that
    // game.
    EXPECT_EQ(Pause().GetBase(), nullptr);
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    // Both assertions guard the front() call below, which needs a scene with at least one child.
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<Scene_Tip*>(scene->getChildren().front()), nullptr);
}

TEST_F(PauseTest, AGameEndingWhileThePopupOpensLeavesNothingPaused) {
    Frame()->Callback_Pause(nullptr);
    ASSERT_TRUE(doingPause);
    // No frame runs between the pause request and the end of the game, so GAME_END arrives while
    // the popup is still opening. The half second then gives a leftover opening step time to pause
    // the director by mistake.
    Frame()->GAME_END();
    m_Kit.seconds(0.5f);
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_FALSE(g_Pause);
    EXPECT_FALSE(doingPause);
    EXPECT_FALSE(Pause().Is_Shown());

    // The next game starts and plays without a pause of its own.
    m_pGame = new Pause_Test_Game();
    m_pGame->init();
    m_pGame->autorelease();
    m_Kit.runInScene(m_pGame);
    m_Kit.seconds(6.f);
    Expect_Playing();
}

TEST_F(PauseTest, BackFromTheBackgroundTheGameStaysInThePauseMenu) {
    AppDelegate app;
    AppDelegate::Set_Background_Wait(0);
    AppDelegate::Set_Prefs_Writer([](const char*, const char*, const char*) {});
    app.applicationDidEnterBackground();
    EXPECT_TRUE(g_Pause_Time);
    m_Kit.seconds(0.2f);
    Expect_Paused();
    const float time = Frame()->Get_Time();

    // A long time away without frames, then back.
    m_Clock->step(120.0);
    // Coming back doesn't resume the game by itself: popup, music and clock stay as they were, and
    // the 120 s step must not reach the game time in the first frames. Only Continue starts play
    // again.
    app.applicationWillEnterForeground();
    m_Kit.seconds(1.f);
    Expect_Paused();
    EXPECT_EQ(Sound().musicState(), engine::SoundEngine::MusicState::Paused);
    EXPECT_EQ(Frame()->Get_Time(), time);

    Press(CONTINUE);
    m_Kit.seconds(0.5f);
    Expect_Clock_Counted_Only(time, 0.5f);
    Expect_Playing();
    AppDelegate::Set_Prefs_Writer(nullptr);
}

TEST_F(PauseTest, HelpShowsTheTutorialOverThePauseMenu) {
    struct Case {
        const char* name;
        void (*leave)(engine::TestKit&);
    };
    const Case cases[] = {
        {"touch", [](engine::TestKit& kit) { kit.tap(240, 100); }},
        {"back key", [](engine::TestKit& kit) { kit.backKey(); }},
    };
    Scene_Game_UI_Tutorial* tutorial = Frame()->m_pTutorial;
    ASSERT_NE(tutorial, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame()->Callback_Pause(nullptr);
        m_Kit.seconds(0.2f);
        const float time = Frame()->Get_Time();
        // Help clears g_Pause and sets g_gotoHelp while the director stays paused, so here g_Pause
        // alone doesn't tell whether the game stands still.
        Press(HELP);
        EXPECT_TRUE(tutorial->isVisible());
        EXPECT_TRUE(g_gotoHelp);
        EXPECT_FALSE(g_Pause);
        m_Kit.seconds(1.f);
        // The director stays paused, so the pause menu stays behind the tutorial.
        EXPECT_TRUE(engine::Director::instance().isPaused());
        EXPECT_TRUE(Pause().Is_Shown());
        EXPECT_FALSE(m_pGame->isTouchEnabled());

        c.leave(m_Kit);
        EXPECT_FALSE(tutorial->isVisible());
        EXPECT_FALSE(g_gotoHelp);
        // Leaving the tutorial sets g_Pause_Time, and within the next second the game is back in
        // the full pause state with g_Pause set again.
        EXPECT_TRUE(g_Pause_Time);
        m_Kit.seconds(1.f);
        Expect_Paused();

        Press(CONTINUE);
        m_Kit.seconds(0.2f);
        // The time was read before Help was pressed, so the second in the tutorial and the one
        // after it must both be missing from the clock.
        Expect_Clock_Counted_Only(time, 0.2f);
        Expect_Playing();
    }
}

}  // namespace
