#include "Scene_Game_UI_Tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "Info.h"
#include "Scene_Game_Base.h"
#include "Scene_Game_UI.h"
#include "Scene_Game_UI_Pause.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TestKit.h"

namespace {

// Stands in for a mini-game: binds a frame as every game does.
class Tutorial_Test_Game : public Scene_Game_Base {
public:
    bool init() override {
        if (!Scene_Game_Base::init()) return false;
        setTouchEnabled(true);
        m_pFrame = Scene_Game_UI::create();
        // The id is read from g_Info here, so it must be set before init runs; Start keeps that
        // order.
        m_pFrame->Set_Game_Base(this, g_Info.Get_Last_Game_ID());
        addChild(m_pFrame, 10);
        return true;
    }
    Scene_Game_UI* m_pFrame = nullptr;
};

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Pause = g_Pause_Time = g_gotoHelp = doingPause = false;
        std::copy(std::begin(g_Info.m_Best_Score), std::end(g_Info.m_Best_Score), m_Saved_Best);
        // The pause layer is made once and reused by later tests through the global pointer.
        // TearDown only detaches it, so it has no parent when the next frame needs it.
        if (!gp_Scene_Game_UI_Pause) {
            gp_Scene_Game_UI_Pause = new Scene_Game_UI_Pause();
            gp_Scene_Game_UI_Pause->init();
        }
    }
    void TearDown() override {
        // A test may end with the director still paused by a tutorial or the popup; without this
        // the next one would start standing still.
        engine::Director::instance().resume();
        std::copy(std::begin(m_Saved_Best), std::end(m_Saved_Best), g_Info.m_Best_Score);
        if (gp_Scene_Game_UI_Pause->getParent()) gp_Scene_Game_UI_Pause->removeFromParentAndCleanup(false);
        g_Info.Set_Last_Game_ID(0);
    }
    // A game of that id with that best score, running.
    Scene_Game_UI* Start(int id, int best) {
        // The frame of the game before lets go of the shared layer as GAME_END does.
        if (gp_Scene_Game_UI_Pause->getParent()) gp_Scene_Game_UI_Pause->removeFromParentAndCleanup(false);
        // Both values must be in place before the game is built. The id also indexes m_Best_Score
        // directly, so it has to lie from 0 to MG_COUNT - 1.
        g_Info.Set_Last_Game_ID(id);
        g_Info.m_Best_Score[id] = best;
        m_pGame = new Tutorial_Test_Game();
        m_pGame->init();
        m_pGame->autorelease();
        m_Kit.runInScene(m_pGame);
        return m_pGame->m_pFrame;
    }

    int m_Saved_Best[Info::MG_COUNT] = {};
    // Declared before the kit, so the fake clock exists when the kit is built and outlives it.
    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    Tutorial_Test_Game* m_pGame = nullptr;
};

TEST_F(TutorialTest, FirstPlayWaitsBehindTheTutorialUntilATouch) {
    struct Case {
        int best;
        bool shown;
    };
    // A best score of 0 or -1 counts as never played; 1 is already enough to skip the tutorial.
    const Case cases[] = {{0, true}, {-1, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best);
        Scene_Game_UI* frame = Start(3, c.best);
        ASSERT_NE(frame->m_pTutorial, nullptr);
        EXPECT_EQ(frame->m_pTutorial->isVisible(), c.shown);
        EXPECT_EQ(engine::Director::instance().isPaused(), c.shown);
        EXPECT_EQ(m_pGame->isTouchEnabled(), !c.shown);
        if (c.shown) {
            // The opening waits however long the player reads.
            m_Kit.seconds(20.f);
            EXPECT_EQ(frame->m_Game_State, Scene_Game_UI::STATE_READY);
            EXPECT_FLOAT_EQ(frame->Get_Time(), 50.f);
            m_Kit.tap(240, 400);
            EXPECT_FALSE(frame->m_pTutorial->isVisible());
            EXPECT_FALSE(engine::Director::instance().isPaused());
            EXPECT_TRUE(m_pGame->isTouchEnabled());
            EXPECT_TRUE(g_Pause_Time);
            EXPECT_FALSE(g_Pause);
            // Later touches go to the game, not to the hidden tutorial.
            m_Kit.tap(240, 400);
            EXPECT_FALSE(engine::Director::instance().isPaused());
        }
        // These six seconds cover the opening and the first moments of play. Had the time run down
        // through all of them, it would stand near 50 - 6 = 44 and miss the limit of 45 below.
        m_Kit.seconds(6.f);
        EXPECT_EQ(frame->m_Game_State, Scene_Game_UI::STATE_PLAYING);
        // The clock started with the game, never during the tutorial.
        EXPECT_GT(frame->Get_Time(), 45.f);
        // Resets the globals for the next case by hand. The calls stay paired with the framework's
        // own SetUp before the body and TearDown after it.
        TearDown();
        SetUp();
    }
}

TEST_F(TutorialTest, ShowsTheTutorialFrameOfTheLastGame) {
    for (int id : {0, 7, Info::MG_COUNT - 1}) {
        SCOPED_TRACE(id);
        const MG_INFO& mg = g_Info.m_pMG_INFO[id];
        // A best score of 10 keeps the tutorial hidden, yet its picture is already loaded and can
        // be checked.
        engine::Sprite* picture = Start(id, 10)->m_pTutorial->Get_Picture();
        ASSERT_NE(picture->getTexture(), nullptr);
        EXPECT_EQ(picture->getTexture()->getName(), std::string(mg.m_Tuto_File));
        EXPECT_EQ(picture->getTextureRect().origin.x, mg.m_Tuto_X);
        EXPECT_EQ(picture->getTextureRect().origin.y, mg.m_Tuto_Y);
        EXPECT_EQ(picture->getTextureRect().size.width, 480.f);
        EXPECT_EQ(picture->getTextureRect().size.height, 512.f);
    }
}

TEST_F(TutorialTest, AGameIdOutsideTheTableGivesAnEmptyPicture) {
    for (int id : {-1, Info::MG_COUNT, 1000}) {
        SCOPED_TRACE(id);
        g_Info.Set_Last_Game_ID(id);
        // Made directly, not through Start, which would write m_Best_Score at an index outside the
        // array.
        Scene_Game_UI_Tutorial* tutorial = Scene_Game_UI_Tutorial::create();
        ASSERT_TRUE(tutorial->init());
        ASSERT_NE(tutorial->Get_Picture(), nullptr);
        EXPECT_FALSE(tutorial->isVisible());
        EXPECT_FALSE(tutorial->isTouchEnabled());
    }
}

TEST_F(TutorialTest, PauseOpenedOverAFirstPlayTutorialStaysWhenTheTutorialCloses) {
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the kit is passed as an
        // argument.
        void (*leave)(engine::TestKit&);
    };
    const Case cases[] = {
        {"touch", [](engine::TestKit& kit) { kit.tap(240, 100); }},
        {"back key", [](engine::TestKit& kit) { kit.backKey(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene_Game_UI* frame = Start(2, 0);
        ASSERT_TRUE(frame->m_pTutorial->isVisible());
        m_Kit.backKey();
        // The director already stands still: the popup is open at once.
        EXPECT_TRUE(g_Pause);
        EXPECT_FALSE(doingPause);
        EXPECT_TRUE(gp_Scene_Game_UI_Pause->Is_Shown());
        EXPECT_EQ(gp_Scene_Game_UI_Pause->Get_Popup()->getScale(), 1.f);

        // The second input closes the tutorial beneath and leaves the popup alone. The director
        // must stay paused, because the popup now holds it.
        c.leave(m_Kit);
        EXPECT_FALSE(frame->m_pTutorial->isVisible());
        m_Kit.seconds(1.f);
        EXPECT_TRUE(engine::Director::instance().isPaused());
        EXPECT_TRUE(g_Pause);
        EXPECT_TRUE(gp_Scene_Game_UI_Pause->Is_Shown());
        EXPECT_FALSE(m_pGame->isTouchEnabled());
        EXPECT_EQ(frame->m_Game_State, Scene_Game_UI::STATE_READY);

        // With the tutorial gone, the back key reaches the popup and closes it; only then do the
        // director and the game's touches come back.
        m_Kit.backKey();  // Continue
        m_Kit.seconds(0.2f);
        EXPECT_FALSE(engine::Director::instance().isPaused());
        EXPECT_FALSE(gp_Scene_Game_UI_Pause->Is_Shown());
        EXPECT_TRUE(m_pGame->isTouchEnabled());
        m_Kit.seconds(6.f);
        EXPECT_EQ(frame->m_Game_State, Scene_Game_UI::STATE_PLAYING);
        TearDown();
        SetUp();
    }
}

}  // namespace
