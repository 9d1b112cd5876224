/*
 * Drives the application object's background, foreground and launch callbacks directly and checks
 * what they leave behind: the reminder writes, the director's pause state, the music state and the
 * pause globals. The fixture replaces the prefs writer with one that records into a vector, and
 * starts from a running scene with music playing. Outside a game the callbacks pause and resume by
 * themselves; during a game the pause layer takes over, and only closing it resumes. Globals
 * changed here are shared by the process, so SetUp sets them anew for each test.
 */
#include "AppDelegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Info.h"
#include "Scene_Game_UI.h"
#include "Scene_Game_UI_Pause.h"
#include "Scene_Logo.h"
#include "Scene_Title.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SoundEngine.h"
#include "engine/TestKit.h"

namespace {

// One recorded call of the prefs writer, compared field by field so that a whole list can be
// checked at once.
struct Pref {
    std::string key, value, index;
    bool operator==(const Pref& o) const { return key == o.key && value == o.value && index == o.index; }
};

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDelegate::Set_Background_Wait(0);
        // The writer captures this fixture, so TearDown has to clear it before m_Prefs is
        // destroyed.
        AppDelegate::Set_Prefs_Writer([this](const char* k, const char* v, const char* i) { m_Prefs.push_back({k, v, i}); });
        g_InGame = false;
        g_Pause = false;
        g_Pause_Time = false;
        // The index comes back as the third field of the recorded writes. The choco figures mean
        // 300 seconds for one, with 120 left on the one in progress.
        g_Info.m_Play_Index = 4711;
        g_Info.m_Choco_Max = 5;
        g_Info.m_fChoco_Time = 300.f;
        g_Info.m_fChoco_Left = 120.f;
        m_Kit.runInScene(engine::Layer::create());
        Sound().reset();
        Sound().playBackgroundMusic("BGM_Lobby.mp3");
    }
    static engine::SoundEngine& Sound() { return engine::SoundEngine::instance(); }
    void TearDown() override {
        AppDelegate::Set_Prefs_Writer(nullptr);
        AppDelegate::Set_Background_Wait(0.1);
        g_InGame = false;
        g_Pause = false;
        // The pause layer is kept for the process, so it is only detached from this test's scene,
        // without cleanup, and the next test can attach it again.
        if (gp_Scene_Game_UI_Pause && gp_Scene_Game_UI_Pause->getParent())
            gp_Scene_Game_UI_Pause->removeFromParentAndCleanup(false);
    }

    // Declared before the kit, so the fake clock is in place when the kit is built and is
    // destroyed after it.
    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    AppDelegate m_App;
    std::vector<Pref> m_Prefs;
};

TEST_F(AppDelegateTest, ChocoReminderOnlyBelowTheCeiling) {
    struct Case {
        int choco;
        const char* seconds;  // null: nothing sent
    };
    const Case cases[] = {
        {2, "720"},  // (5 - 2 - 1) x 300 + 120
        {4, "120"},  // the one being made
        {0, "1320"},
        {5, nullptr},
        {6, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared before each half, so the comparison sees only that callback's writes.
        m_Prefs.clear();
        g_Info.m_Choco = c.choco;
        Sound().resumeBackgroundMusic();
        m_App.applicationDidEnterBackground();
        if (c.seconds)
            EXPECT_EQ(m_Prefs, (std::vector<Pref>{{"B", c.seconds, "4711"}})) << c.choco;
        else
            EXPECT_TRUE(m_Prefs.empty()) << c.choco;
        m_Prefs.clear();
        m_App.applicationWillEnterForeground();
        // Coming back writes "A" with 0 in all the cases, even when nothing was sent on the way
        // out.
        EXPECT_EQ(m_Prefs, (std::vector<Pref>{{"A", "0", "4711"}})) << c.choco;
    }
    // Fractions of a second are cut.
    m_Prefs.clear();
    g_Info.m_Choco = 4;
    // With 4 of 5 the sum is (5 - 4 - 1) x 300 + 59.9, which is written as "59".
    g_Info.m_fChoco_Left = 59.9f;
    m_App.applicationDidEnterBackground();
    EXPECT_EQ(m_Prefs, (std::vector<Pref>{{"B", "59", "4711"}}));
    m_App.applicationWillEnterForeground();
}

TEST_F(AppDelegateTest, OutsideAGameTheDirectorPausesAndResumes) {
    // A full count keeps the reminder out of this test.
    g_Info.m_Choco = 5;
    m_App.applicationDidEnterBackground();
    EXPECT_TRUE(engine::Director::instance().isPaused());
    EXPECT_EQ(Sound().musicState(), engine::SoundEngine::MusicState::Paused);
    EXPECT_FALSE(g_Pause);
    m_App.applicationWillEnterForeground();
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_EQ(Sound().musicState(), engine::SoundEngine::MusicState::Playing);
}

TEST_F(AppDelegateTest, DuringAGameThePauseLayerOpensAndTheGameStaysPaused) {
    // The title screen makes the one pause layer; the in-game frame attaches it.
    if (!gp_Scene_Game_UI_Pause) Scene_Title::create();
    ASSERT_NE(gp_Scene_Game_UI_Pause, nullptr);
    engine::Director::instance().getRunningScene()->addChild(gp_Scene_Game_UI_Pause, 999999);
    g_InGame = true;
    g_Info.m_Choco = 5;

    m_App.applicationDidEnterBackground();
    EXPECT_TRUE(g_Pause);
    EXPECT_TRUE(g_Pause_Time);
    EXPECT_TRUE(gp_Scene_Game_UI_Pause->isVisible());
    // The director still runs at this point, since the layer needs further frames to open.
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_EQ(Sound().musicState(), engine::SoundEngine::MusicState::Paused);
    // The popup pauses the director once it has opened.
    m_Kit.seconds(0.2f);
    EXPECT_TRUE(engine::Director::instance().isPaused());

    // A second trip to the background changes nothing.
    g_Pause_Time = false;
    // The flag was cleared by hand, so it would turn true again if this call opened the layer a
    // second time.
    m_App.applicationDidEnterBackground();
    EXPECT_FALSE(g_Pause_Time);
    EXPECT_TRUE(g_Pause);

    m_App.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::instance().isPaused());
    EXPECT_EQ(Sound().musicState(), engine::SoundEngine::MusicState::Paused);
    EXPECT_TRUE(g_Pause);
    EXPECT_TRUE(gp_Scene_Game_UI_Pause->isVisible());

    // Closing the pause layer is what resumes.
    gp_Scene_Game_UI_Pause->SetPauseOn(false);
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_EQ(Sound().musicState(), engine::SoundEngine::MusicState::Playing);
    EXPECT_FALSE(g_Pause);
}

TEST_F(AppDelegateTest, LaunchRunsTheLogoThenTheTitle) {
    // Drops the scene SetUp started, so the running scene can only come from the launch.
    engine::Director::instance().reset();
    ASSERT_TRUE(m_App.applicationDidFinishLaunching());
    m_Kit.frame();
    engine::Scene* s = engine::Director::instance().getRunningScene();
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(s->getChildren().empty());
    EXPECT_NE(dynamic_cast<Scene_Logo*>(s->getChildren().front()), nullptr);
    m_Kit.seconds(Scene_Logo::SPLASH_SECONDS + 1.f);
    // Fetched again because the title replaces the logo's scene, and the earlier pointer must not
    // be used after that.
    s = engine::Director::instance().getRunningScene();
    ASSERT_FALSE(s->getChildren().empty());
    EXPECT_NE(dynamic_cast<Scene_Title*>(s->getChildren().front()), nullptr);
}

TEST(AppFactory, MakesTheApplicationObject) {
    std::unique_ptr<engine::Application> a(qv_create_application());
    EXPECT_NE(dynamic_cast<AppDelegate*>(a.get()), nullptr);
}

}  // namespace
