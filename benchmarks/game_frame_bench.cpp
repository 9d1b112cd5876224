// One frame of each mini-game at its busiest: started in bonus time, played
// a few seconds under seeded taps so its objects fill the screen, then held
// there (clock and bonus targets topped up) while single frames are timed.
// Reported per game in microseconds; the aim is under 333 us (2 % of a 60 fps
// frame).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "GL_Handover.h"
#include "Info.h"
#include "Info_Records.h"
#include "Mini_Game_Factory.h"
#include "Net_Server_Info.h"
#include "Random_Draw.h"
#include "Scene_Game_13.h"
#include "Scene_Game_Base.h"
#include "Scene_Game_UI.h"
#include "Scene_Game_UI_Pause.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/TestKit.h"

namespace {

// The gunner fires only while a finger is held: its launcher's missiles in flight.
void Hold_Fire(engine::Layer*, Scene_Game_UI*, engine::TestKit& kit) {
    kit.touchDown(60.f, 740.f);
    kit.seconds(1.f);
}

constexpr float kFrame = 1.f / 60.f;

void Hold_Busy(Scene_Game_UI* ui);

// The match-3 game is busiest in the frame where a whole new board lands: each
// landing searches the board for moves and scans it for lines. Untimed, the
// board is emptied and refilled and the fall played up to that frame.
void Land_Whole_Board(engine::Layer* layer, Scene_Game_UI* ui, engine::TestKit& kit, benchmark::State& state) {
    auto* game = static_cast<Scene_Game_13*>(layer);
    state.PauseTiming();
    int empty[Scene_Game_13::COLS][Scene_Game_13::ROWS];
    for (auto& column : empty) {
        for (int& cell : column) cell = Scene_Game_13::EMPTY;
    }
    game->Set_Board(empty);
    game->MG13_ProcessFalling();
    const float landing = game->m_fFall_Time / 1.5f * Scene_Game_13::ROWS + 0.18f;
    for (float t = 0.f; t + kFrame < landing; t += kFrame) {
        Hold_Busy(ui);
        kit.frame(kFrame);
    }
    state.ResumeTiming();
}

// The games measured. A new game adds its line; busy (optional) brings it to
// its fullest screen after the common warm-up, each (optional) sets up every
// timed frame.
struct Bench_Game {
    int id;
    void (*busy)(engine::Layer* game, Scene_Game_UI* frame, engine::TestKit& kit);
    void (*each)(engine::Layer* game, Scene_Game_UI* frame, engine::TestKit& kit, benchmark::State& state) = nullptr;
};
const Bench_Game kBench_Games[] = {
    {0, nullptr}, {1, nullptr}, {2, nullptr}, {3, nullptr}, {4, nullptr}, {5, nullptr}, {6, nullptr},
    {7, nullptr},
    {8, nullptr},
    {9, nullptr},
    {10, nullptr}, {11, nullptr}, {12, &Hold_Fire}, {13, nullptr, &Land_Whole_Board}, {14, nullptr},
};

Scene_Game_UI* Frame_Of(engine::Node* game) {
    for (engine::Node* c : game->getChildren()) {
        if (auto* ui = dynamic_cast<Scene_Game_UI*>(c)) return ui;
    }
    return nullptr;
}

int Nodes(const engine::Node* n) {
    int count = 1;
    for (const engine::Node* c : n->getChildren()) count += Nodes(c);
    return count;
}

// Bonus time without end: the clock and the targets are topped up, and bonus
// time that a hit ended begins again the way the start-in-bonus item begins it.
void Hold_Busy(Scene_Game_UI* ui) {
    ui->Set_Time(30.f);
    if (ui->m_Fever_Stage != Scene_Game_UI::BONUS_STAGE) {
        ui->m_Fever_Stage = Scene_Game_UI::BONUS_STAGE;
        if (ui->m_pGame_Base) ui->m_pGame_Base->Fever_Stage_Change(Scene_Game_UI::BONUS_STAGE, false);
    }
    ui->m_fBonus_Target = ui->m_fBonus_Time_Max;
    ui->m_fBonus_Select = ui->m_fBonus_Time_Max;
}

void BM_GameFrame(benchmark::State& state, Bench_Game game) {
    GL_Thread_Here();
    if (!gp_Scene_Game_UI_Pause) {
        gp_Scene_Game_UI_Pause = new Scene_Game_UI_Pause();
        gp_Scene_Game_UI_Pause->init();
    }
    g_Info.Reset();
    for (int g = 0; g < Info::MG_COUNT; ++g) g_Info.Set_Score(g, 100, true);  // no tutorial
    g_Info.m_bSwitch[2] = 0;
    g_Info.m_bSwitch[16] = 0;
    Set_GAME_SERVER_INFO(nullptr, 0);  // trend events fail silently at once
    MG_PARAM rows[Info::MG_COUNT] = {};
    rows[game.id] = MG_PARAM{game.id, {10, 10, 10, 10, 2000}};
    g_Info.m_pMG_PARAM = rows;
    g_Info.m_MG_PARAM_Count = Info::MG_COUNT;
    g_Info.Set_Game_Item(3, true);
    g_Info.Set_Item_Kind(4, -1);  // start in bonus time
    g_Info.Set_Last_Game_ID(game.id);
    QV_srand48(1);
    {
        engine::ScopedFakeClock clock;
        engine::TestKit kit;
        engine::Layer* layer = Create_Mini_Game(game.id);
        Scene_Game_UI* ui = layer ? Frame_Of(layer) : nullptr;
        if (!ui) {
            state.SkipWithError("game not built");
        } else {
            kit.runInScene(layer);
            kit.seconds(3.7f);  // READY and GO
            std::mt19937 rng(1);
            std::uniform_real_distribution<float> x(0.f, 480.f), y(0.f, 800.f);
            for (int f = 0; f < 180; ++f) {
                Hold_Busy(ui);
                const float tx = x(rng), ty = y(rng);
                // Not on the pause button (top right): a paused frame does nothing.
                const bool pause = tx > 400.f && ty < 180.f;
                if (f % 3 == 0 && !pause) kit.tap(tx, ty);
                kit.frame(kFrame);
            }
            if (game.busy) game.busy(layer, ui, kit);
            if (engine::Director::instance().isPaused() || g_Pause) state.SkipWithError("paused");
            for (auto _ : state) {
                if (game.each) game.each(layer, ui, kit, state);
                Hold_Busy(ui);
                kit.frame(kFrame);
            }
            state.counters["stage"] = ui->m_Fever_Stage;
            state.counters["nodes"] = Nodes(layer);
        }
        kit.run(engine::Scene::create());
        kit.frames(2);
    }
    g_Info.m_pMG_PARAM = nullptr;
    g_Info.m_MG_PARAM_Count = 0;
    g_Info.Reset();
}

const bool kRegistered = [] {
    for (const Bench_Game& g : kBench_Games) {
        char name[32];
        std::snprintf(name, sizeof name, "BM_GameFrame/game_%02d", g.id);
        benchmark::RegisterBenchmark(name, BM_GameFrame, g)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
