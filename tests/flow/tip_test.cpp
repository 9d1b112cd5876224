// Tip screen: one random picture for two seconds without input, then the
// scene g_Tip_Type names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <typeinfo>

#include "Game_Test_Fixture.h"
#include "GL_Handover.h"
#include "Info.h"
#include "Random_Draw.h"
#include "Mini_Game_Factory.h"
#include "Scene_Game_Base.h"
#include "Scene_Game_UI.h"
#include "Scene_Game_UI_Pause.h"
#include "Scene_Result.h"
#include "Scene_Select.h"
#include "Scene_Tip.h"
#include "Util_Alarm_Box.h"
#include "Util_Alarm_Loading.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TestKit.h"

namespace {

// Each test puts a tip screen into a running scene through Open, moves time with the kit instead
// of waiting, and asks Screen what is up. The tip takes its input from globals, so SetUp and
// TearDown reset them, and the looping tests run an empty scene between cases.
class TipTest : public ::testing::Test {
protected:
    void SetUp() override {
        GL_Thread_Here();
        game_test_fixture::Make_Shared_Layers();
        g_Info.Reset();
        // Played before: no first-play tutorial stops the director.
        for (int g = 0; g < Info::MG_COUNT; ++g) g_Info.Set_Score(g, 100, true);
        g_Tip_Type = 0;
    }
    void TearDown() override {
        // The screen under test is replaced while its globals still hold their values; the resets
        // come after.
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
        QV_Random_Script({});
        g_Tip_Type = 0;
        g_Info.Reset();
    }
    Scene_Tip* Open(int tipType, int gameId) {
        // The director is one shared instance, so a pause left by an earlier case would carry over
        // into this one.
        engine::Director::instance().resume();
        // Both globals are set before the tip exists, so it finds them whether it reads them on
        // creation or on leaving.
        g_Tip_Type = tipType;
        g_Info.Set_Last_Game_ID(gameId);
        Scene_Tip* tip = Scene_Tip::create();
        m_Kit.runInScene(tip);
        m_Kit.frame();
        // Not owned by the caller: once the scene has changed, use the pointer for comparing
        // addresses at most.
        return tip;
    }
    // The screen layer of the running scene.
    engine::Node* Screen() const {
        engine::Scene* s = engine::Director::instance().getRunningScene();
        // An empty scene gives nullptr, the same as no scene.
        return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
    }

    // Declared before the kit, so the clock is built first and destroyed last.
    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
};

template <class T>
bool Is(const engine::Node* n) {
    // A null node gives false, and a class derived from T also matches.
    return dynamic_cast<const T*>(n) != nullptr;
}

struct Next_Case {
    const char* what;
    int tip_type;
    int game_id;
    bool (*is)(const engine::Node*);
};

TEST_F(TipTest, OpensTheSceneItsTypeNamesAfterTwoSeconds) {
    const Next_Case cases[] = {
        {"result whatever the game", 200, 5, Is<Scene_Result>},
        {"result with an id out of range", 200, 99, Is<Scene_Result>},
        // No screen answers to these: back to the selection, never an empty scene.
        {"game id past the list", 100, Info::MG_COUNT, Is<Scene_Select>},
        {"negative game id", 100, -1, Is<Scene_Select>},
        {"unknown tip type", 0, 3, Is<Scene_Select>},
    };
    for (const Next_Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene_Tip* tip = Open(c.tip_type, c.game_id);
        // 1.9 s stays short of the limit; the 0.2 s below brings the total to 2.1 s and past it.
        m_Kit.seconds(1.9f);
        EXPECT_EQ(Screen(), tip) << "left before two seconds";
        m_Kit.seconds(0.2f);
        engine::Node* next = Screen();
        // Stops here on null, because typeid of a dereferenced null pointer throws.
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(c.is(next)) << typeid(*next).name();
        EXPECT_EQ(g_Tip_Type, c.tip_type) << "the flag is the opener's to change";
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
    }
}

// The game the frame inside the opened layer is bound to, -1 for none.
int Bound_Game(engine::Node* layer) {
    // A layer that is no game and a game without a frame both give -1, which equals no id the loop
    // below tries.
    if (!dynamic_cast<Scene_Game_Base*>(layer)) return -1;
    for (engine::Node* c : layer->getChildren()) {
        if (auto* ui = dynamic_cast<Scene_Game_UI*>(c)) return ui->m_Game_ID;
    }
    return -1;
}

TEST_F(TipTest, OpensEveryGameOfTheFactoryBoundToItsId) {
    for (int id = 0; id < Info::MG_COUNT; ++id) {
        SCOPED_TRACE(id);
        Open(100, id);
        m_Kit.seconds(2.1f);
        engine::Node* next = Screen();
        ASSERT_NE(next, nullptr);
        if (Mini_Game_Exists(id)) {
            EXPECT_EQ(Bound_Game(next), id) << typeid(*next).name();
        } else {
            EXPECT_TRUE(Is<Scene_Select>(next)) << typeid(*next).name();
        }
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
    }
}

TEST_F(TipTest, TapsAndTheBackKeyChangeNothing) {
    Scene_Tip* tip = Open(200, 0);
    const engine::Size win = engine::Director::instance().getWinSize();
    // Five rounds of 0.3 s make 1.5 s, so the tip must still be up afterwards.
    for (int i = 0; i < 5; ++i) {
        m_Kit.tap(0.5f * win.width, 0.5f * win.height);
        m_Kit.backKey();
        m_Kit.menuKey();
        m_Kit.drag({0.1f * win.width, 0.1f * win.height}, {0.9f * win.width, 0.9f * win.height});
        m_Kit.seconds(0.3f);
    }
    EXPECT_EQ(Screen(), tip);
    // Completes the two seconds counted from opening. Had any input restarted the wait, the result
    // screen would not be up yet.
    m_Kit.seconds(0.5f);
    EXPECT_TRUE(Is<Scene_Result>(Screen()));
}

TEST_F(TipTest, TheDrawChoosesOneOfTenPictures) {
    struct Case {
        long draw;
        int picture;
        int tip_type;
    };
    // The last digit of the draw picks the picture: 17 % 10 and 2147483647 % 10 are both 7. Tip
    // types alternate to show that they have no part in the choice.
    const Case cases[] = {{0, 0, 100}, {1, 1, 200}, {2, 2, 100}, {3, 3, 200}, {4, 4, 100},
                          {5, 5, 200}, {6, 6, 100}, {7, 7, 200}, {8, 8, 100}, {9, 9, 200},
                          {17, 7, 100}, {2147483647, 7, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        QV_Random_Script({c.draw});
        Scene_Tip* tip = Open(c.tip_type, 9);
        // The count is needed beside the index, since which keeps just the last match and would
        // hide a second picture.
        int shown = 0, which = -1;
        for (int k = 0; k < Scene_Tip::TIP_PICTURES; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "Tip_%02d(480x480).png", k);
            if (engine::TestKit::findByPicture(tip, name)) ++shown, which = k;
        }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(which, c.picture);
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
    }
}

}  // namespace
