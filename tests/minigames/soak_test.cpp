// Every built mini-game played from its ready banner to the result under
// seeded random input: taps, drags, tilt, the back key with pause and resume.
// No error log line, the game ends by itself and hands its score on. A
// failing run names its game and seed; the same seed replays it exactly.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Info.h"
#include "Mini_Game_Factory.h"
#include "Random_Draw.h"
#include "Scene_Game_Common.h"
#include "Scene_Game_UI.h"
#include "Scene_Game_UI_Pause.h"
#include "Scene_Tip.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TestKit.h"
#include "game_04_05_fixture.h"

namespace {

// The games that stand, with the parameter row each is played with (points,
// three further values, special chance). A new game adds its line.
struct Soak_Game {
    int id;
    int row[5];
};
const Soak_Game kSoak_Games[] = {
    {0, {10, 10, 10, 10, 2000}},
    {1, {10, 10, 10, 10, 2000}},
    {2, {10, 10, 10, 10, 2000}},
    {3, {10, 10, 10, 10, 2000}},
    {4, {10, 10, 10, 10, 2000}},
    {5, {10, 10, 10, 10, 2000}},
    {6, {10, 10, 10, 10, 2000}},
    {7, {10, 10, 10, 10, 2000}},
    {8, {10, 10, 10, 10, 2000}},
    {9, {10, 10, 10, 10, 2000}},
    {10, {10, 10, 10, 10, 2000}},
    {11, {10, 10, 10, 10, 2000}},
    {12, {10, 10, 10, 10, 2000}},
    {13, {10, 10, 10, 10, 2000}},
    {14, {10, 10, 10, 10, 2000}},
};

// Seeds: 1 a plain game, 2 starts in bonus time, 3 with a shield and five
// seconds more.
const int kSeeds[] = {1, 2, 3};

// Big but legal frame steps: 20 frames a second.
constexpr float kStep = 1.f / 20.f;
// Opening, 55 s of play at most, finish banner and tip screen, with room for pauses.
constexpr int kMax_Frames = static_cast<int>(120.f / kStep);

using Soak_Param = std::tuple<Soak_Game, int>;

// The record, shared layers and loopback trend server of the game tests; the
// game itself comes from the factory, so the fixture's own game stays unset.
class Soak : public game_test::Game_Fixture<Scene_Game_Common>, public ::testing::WithParamInterface<Soak_Param> {
protected:
    void SetUp() override {
        Game_Fixture::SetUp();
        UI_Pause_Btn_Type = 0;
        engine::setLogWatcher([this](const std::string& line) {
            if (!line.empty() && line[0] == 'E') m_Errors.push_back(line);
        });
    }
    void TearDown() override {
        engine::setLogWatcher(nullptr);
        Settle_Frame();
        if (m_pUI) m_pUI->release();
        m_pUI = nullptr;
        Game_Fixture::TearDown();
        g_Pause = g_Pause_Time = doingPause = g_gotoHelp = false;
        UI_Pause_Btn_Type = 0;
        QV_Random_Script({});
    }

    // Frames until the frame's trend requests are done, so no thread outlives the test.
    void Settle_Frame() {
        if (!m_pUI) return;
        game_test::Settle_Trends(m_Kit, m_pUI, kStep);
    }

    static Scene_Game_UI* Frame_Of(engine::Node* game) {
        for (engine::Node* c : game->getChildren()) {
            if (auto* ui = dynamic_cast<Scene_Game_UI*>(c)) return ui;
        }
        return nullptr;
    }

    Scene_Game_UI* m_pUI = nullptr;  // retained while the run lasts
    std::vector<std::string> m_Errors;
};

// Seeded input, one decision per frame.
class Random_Player {
public:
    Random_Player(engine::TestKit& kit, int seed) : m_Kit(kit), m_Rng(static_cast<unsigned>(seed) * 7919u + 17u) {}

    void Step() {
        const engine::Size win = engine::Director::instance().getWinSize();
        if (g_Pause) {
            // Paused: wait a little, then the back key resumes. Nothing else is
            // pressed, so the pause menu's quit is never taken.
            if (--m_Pause_Frames <= 0 && !doingPause) m_Kit.backKey();
            return;
        }
        if (m_Drag_Left > 0) {
            m_Drag_At = m_Drag_At + m_Drag_Step;
            m_Kit.touchMove(m_Drag_At.x, m_Drag_At.y, 0);
            if (--m_Drag_Left == 0) m_Kit.touchUp(m_Drag_At.x, m_Drag_At.y, 0);
        }
        const float r = Uniform(0.f, 1.f);
        if (r < 0.10f) {
            m_Kit.tap(Uniform(0.f, win.width), Uniform(0.f, win.height), 1);
        } else if (r < 0.13f && m_Drag_Left == 0) {
            m_Drag_At = engine::Point(Uniform(0.f, win.width), Uniform(0.f, win.height));
            m_Drag_Left = 1 + static_cast<int>(Uniform(0.f, 8.f));
            const engine::Point to(Uniform(0.f, win.width), Uniform(0.f, win.height));
            m_Drag_Step = engine::Point((to.x - m_Drag_At.x) / m_Drag_Left, (to.y - m_Drag_At.y) / m_Drag_Left);
            m_Kit.touchDown(m_Drag_At.x, m_Drag_At.y, 0);
        } else if (r < 0.20f) {
            m_Kit.tilt(Uniform(-1.2f, 1.2f), Uniform(-1.2f, 1.2f));
        } else if (r < 0.203f && !doingPause) {
            m_Pause_Frames = 2 + static_cast<int>(Uniform(0.f, 30.f));
            m_Kit.backKey();
        }
    }

private:
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_Rng); }

    engine::TestKit& m_Kit;
    std::mt19937 m_Rng;
    int m_Drag_Left = 0;
    engine::Point m_Drag_At, m_Drag_Step;
    int m_Pause_Frames = 0;
};

TEST_P(Soak, PlaysFromReadyToTheResult) {
    const Soak_Game& game = std::get<0>(GetParam());
    const int seed = std::get<1>(GetParam());
    std::fprintf(stderr, "soak: game %d seed %d\n", game.id, seed);  // names the run a sanitizer stops
    SCOPED_TRACE("game " + std::to_string(game.id) + " seed " + std::to_string(seed));
    ASSERT_TRUE(Mini_Game_Exists(game.id));

    m_Rows[game.id].m_Game_ID = game.id;
    for (int i = 0; i < 5; ++i) m_Rows[game.id].m_Value[i] = game.row[i];
    for (int i = 0; i < 4; ++i) g_Info.Set_Game_Item(i, false);
    g_Info.Set_Item_Kind(-1, -1);
    if (seed == 2) {
        g_Info.Set_Game_Item(3, true);
        g_Info.Set_Item_Kind(4, -1);  // start in bonus time
    } else if (seed == 3) {
        g_Info.Set_Game_Item(0, true);
        g_Info.Set_Game_Item(1, true);
    }
    g_Info.Set_Last_Game_ID(game.id);
    QV_srand48(seed);

    engine::Layer* layer = Create_Mini_Game(game.id);
    ASSERT_NE(layer, nullptr);
    m_pUI = Frame_Of(layer);
    ASSERT_NE(m_pUI, nullptr);
    m_pUI->retain();
    m_Kit.runInScene(layer);

    Random_Player player(m_Kit, seed);
    bool played = false, finished = false;
    int frames = 0;
    for (; frames < kMax_Frames && !Tip_Is_Running(); ++frames) {
        if (m_pUI->m_Game_State == Scene_Game_UI::STATE_PLAYING) played = true;
        if (m_pUI->m_Game_State == Scene_Game_UI::STATE_FINISHED) finished = true;
        player.Step();
        // A loopback reply comes within a frame, as from a near server; the
        // engine clock must not run a request out while its thread waits.
        for (int i = 0; i < 200 && game_test_fixture::Threads_Busy(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_Kit.frame(kStep);
    }
    EXPECT_TRUE(played);
    EXPECT_TRUE(finished) << "the game ended without its finish";
    ASSERT_TRUE(Tip_Is_Running()) << "still in the game after " << frames << " frames";
    EXPECT_EQ(g_Tip_Type, Scene_Tip::TIP_RESULT);
    EXPECT_EQ(g_Info.Get_Last_Game_ID(), game.id);
    EXPECT_EQ(g_Info.Get_Last_Game_Score(), m_pUI->Get_Score());
    EXPECT_FALSE(engine::Director::instance().isPaused());
    for (const std::string& e : m_Errors) ADD_FAILURE() << e;
}

TEST(SoakTable, HoldsEveryGameTheFactoryBuilds) {
    for (int id = 0; id < Info::MG_COUNT; ++id) {
        bool listed = false;
        for (const Soak_Game& g : kSoak_Games) listed = listed || g.id == id;
        EXPECT_EQ(listed, Mini_Game_Exists(id)) << "game " << id;
    }
}

std::string Run_Name(const ::testing::TestParamInfo<Soak_Param>& info) {
    char name[32];
    std::snprintf(name, sizeof name, "game_%02d_seed_%d", std::get<0>(info.param).id, std::get<1>(info.param));
    return name;
}

INSTANTIATE_TEST_SUITE_P(Games, Soak, ::testing::Combine(::testing::ValuesIn(kSoak_Games), ::testing::ValuesIn(kSeeds)),
                         Run_Name);

}  // namespace
