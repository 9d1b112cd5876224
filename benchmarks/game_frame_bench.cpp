// Each mini-game at its busiest: started in bonus time, played a few seconds
// under seeded taps so its objects fill the screen, then held there (clock and
// bonus targets topped up).
// - BM_GameFrame/game_NN: one such frame, in microseconds, at the level the
//   game runs with (warnings and errors); ".../debug" with debug lines on,
//   written to /dev/null.
// - BM_GameWorst/game_NN: one whole play (the ready banner, ten seconds at
//   the busiest, then on to the end of the game under seeded taps), every frame
//   timed; "worst_us" is the slowest single frame in processor time of the
//   playing thread ("worst_wall_us" on the clock, which a loaded machine
//   inflates), "worst_at" its frame number. The "max" rows hold the worst of
//   all repetitions.
// The aim: a busiest frame within 50 us (100 us with debug lines), no frame of
// any game above 1 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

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
#include "Screen_Table.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TestKit.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// This thread's processor time in microseconds: a frame's own work, not the
// time other programs on the machine took from it.
double Thread_Us() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e6 * static_cast<double>(t.tv_sec) + 1e-3 * static_cast<double>(t.tv_nsec);
}

// Every frame of a play goes through here. When asked to, it keeps the
// slowest one, by processor time and on the clock (two clock readings more
// per frame, so not in the frames that BM_GameFrame times).
class Frames {
public:
    Frames(engine::TestKit& kit, bool timed) : m_Kit(kit), m_Timed(timed) {}
    void frame(float dt = kFrame) {
        if (!m_Timed) {
            m_Kit.frame(dt);
            return;
        }
        const double cpu = Thread_Us();
        const auto start = std::chrono::steady_clock::now();
        m_Kit.frame(dt);
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        const double used = Thread_Us() - cpu;
        if (used > m_Worst_Us) {
            m_Worst_Us = used;
            m_Worst_At = m_Count;
        }
        m_Worst_Wall_Us = std::max(m_Worst_Wall_Us, took.count());
        ++m_Count;
    }
    // As TestKit::seconds: frames of dt, the last one shortened.
    void seconds(float seconds, float dt = kFrame) {
        for (double left = seconds; left > 1e-6;) {
            const float d = static_cast<float>(std::min<double>(dt, left));
            frame(d);
            left -= d;
        }
    }
    engine::TestKit& kit() { return m_Kit; }
    double worst_us() const { return m_Worst_Us; }
    double worst_wall_us() const { return m_Worst_Wall_Us; }
    int worst_at() const { return m_Worst_At; }
    int count() const { return m_Count; }

private:
    engine::TestKit& m_Kit;
    bool m_Timed;
    double m_Worst_Us = 0.0;
    double m_Worst_Wall_Us = 0.0;
    int m_Worst_At = -1;
    int m_Count = 0;
};

// The gunner fires only while a finger is held: its launcher's missiles in flight.
void Hold_Fire(engine::Layer*, Scene_Game_UI*, Frames& frames) {
    frames.kit().touchDown(60.f, 740.f);
    frames.seconds(1.f);
}

void Hold_Busy(Scene_Game_UI* ui);

// The match-3 game is busiest in the frame where a whole new board lands: each
// landing searches the board for moves and scans it for lines. The board is
// emptied and refilled and the fall played up to that frame (untimed when a
// state is given).
void Land_Whole_Board(engine::Layer* layer, Scene_Game_UI* ui, Frames& frames, benchmark::State* state) {
    auto* game = static_cast<Scene_Game_13*>(layer);
    if (state) state->PauseTiming();
    int empty[Scene_Game_13::COLS][Scene_Game_13::ROWS];
    for (auto& column : empty) {
        for (int& cell : column) cell = Scene_Game_13::EMPTY;
    }
    game->Set_Board(empty);
    game->MG13_ProcessFalling();
    const float landing = game->m_fFall_Time / 1.5f * Scene_Game_13::ROWS + 0.18f;
    for (float t = 0.f; t + kFrame < landing; t += kFrame) {
        Hold_Busy(ui);
        frames.frame();
    }
    if (state) state->ResumeTiming();
}

// The games measured. A new game adds its line; busy (optional) brings it to
// its fullest screen after the common warm-up, each (optional) sets up every
// busiest frame.
struct Bench_Game {
    int id;
    void (*busy)(engine::Layer* game, Scene_Game_UI* frame, Frames& frames);
    void (*each)(engine::Layer* game, Scene_Game_UI* frame, Frames& frames, benchmark::State* state) = nullptr;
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

// Seeded taps, one every third frame, never on the pause button (top right):
// a paused frame does nothing.
class Tapper {
public:
    void Step(engine::TestKit& kit) {
        const float tx = m_X(m_Rng), ty = m_Y(m_Rng);
        const bool pause = tx > 400.f && ty < 180.f;
        if (m_Frame++ % 3 == 0 && !pause) kit.tap(tx, ty);
    }

private:
    std::mt19937 m_Rng{1};
    std::uniform_real_distribution<float> m_X{0.f, 480.f}, m_Y{0.f, 800.f};
    int m_Frame = 0;
};

// One game from the factory on the fake clock, with the record it reads, and
// everything put back when it goes.
class Game_Play {
public:
    Game_Play(const Bench_Game& game, bool timed) : m_Game(game), m_Frames(m_Kit, timed) {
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
        m_Rows[game.id] = MG_PARAM{game.id, {10, 10, 10, 10, 2000}};
        g_Info.m_pMG_PARAM = m_Rows;
        g_Info.m_MG_PARAM_Count = Info::MG_COUNT;
        g_Info.Set_Game_Item(3, true);
        g_Info.Set_Item_Kind(4, -1);  // start in bonus time
        g_Info.Set_Last_Game_ID(game.id);
        QV_srand48(1);
        m_pLayer = Create_Mini_Game(game.id);
        m_pUI = m_pLayer ? Frame_Of(m_pLayer) : nullptr;
        if (m_pUI) m_Kit.runInScene(m_pLayer);
    }
    ~Game_Play() {
        m_Kit.run(engine::Scene::create());
        m_Kit.frames(2);
        g_Info.m_pMG_PARAM = nullptr;
        g_Info.m_MG_PARAM_Count = 0;
        g_Info.Reset();
    }
    Game_Play(const Game_Play&) = delete;
    Game_Play& operator=(const Game_Play&) = delete;

    bool Built() const { return m_pUI != nullptr; }
    bool Paused() const { return engine::Director::instance().isPaused() || g_Pause; }

    // READY and GO, three seconds of seeded taps in bonus time, and the game's
    // own way to its fullest screen.
    void Warm_Up() {
        m_Frames.seconds(3.7f);
        for (int f = 0; f < 180; ++f) {
            Hold_Busy(m_pUI);
            m_Tapper.Step(m_Kit);
            m_Frames.frame();
        }
        if (m_Game.busy) m_Game.busy(m_pLayer, m_pUI, m_Frames);
    }
    void Busiest_Frame(benchmark::State* state) {
        if (m_Game.each) m_Game.each(m_pLayer, m_pUI, m_Frames, state);
        Held_Frame();
    }
    // Out of line, so that a profiler can count this frame alone
    // (valgrind --toggle-collect='*Held_Frame*').
    [[gnu::noinline]] void Held_Frame() {
        Hold_Busy(m_pUI);
        m_Frames.frame();
    }
    // No more topping up: time runs out, the game finishes and hands over to
    // the next screen (its last frame), or a minute of play has passed.
    void Play_To_The_End() {
        engine::Scene* game = m_Kit.runningScene();
        for (int f = 0; f < 3600 && m_Kit.runningScene() == game; ++f) {
            m_Tapper.Step(m_Kit);
            m_Frames.frame();
        }
    }
    void Count(benchmark::State& state) const {
        state.counters["stage"] = m_pUI->m_Fever_Stage;
        state.counters["nodes"] = Nodes(m_pLayer);
    }
    const Frames& frames() const { return m_Frames; }

private:
    Bench_Game m_Game;
    MG_PARAM m_Rows[Info::MG_COUNT] = {};
    engine::ScopedFakeClock m_Clock;
    engine::TestKit m_Kit;
    Frames m_Frames;
    Tapper m_Tapper;
    engine::Layer* m_pLayer = nullptr;
    Scene_Game_UI* m_pUI = nullptr;
};

// The level the game runs with (warnings and errors) for as long as it lives.
class Game_Level {
public:
    Game_Level() : m_Level(engine::logLevel()) { engine::setLogLevel(engine::LogLevel::Warn); }
    ~Game_Level() { engine::setLogLevel(m_Level); }
    Game_Level(const Game_Level&) = delete;
    Game_Level& operator=(const Game_Level&) = delete;

private:
    engine::LogLevel m_Level;
};

// Debug lines on, standard error to /dev/null, for as long as it lives.
class Debug_Lines {
public:
    Debug_Lines() : m_Level(engine::logLevel()) {
        std::fflush(stderr);
        m_Saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
        engine::setLogLevel(engine::LogLevel::Debug);
    }
    ~Debug_Lines() {
        engine::setLogLevel(m_Level);
        if (m_Saved >= 0) {
            ::dup2(m_Saved, STDERR_FILENO);
            ::close(m_Saved);
        }
    }
    Debug_Lines(const Debug_Lines&) = delete;
    Debug_Lines& operator=(const Debug_Lines&) = delete;

private:
    engine::LogLevel m_Level;
    int m_Saved = -1;
};

void Time_Busiest(benchmark::State& state, const Bench_Game& game) {
    Game_Play play(game, false);
    if (!play.Built()) {
        state.SkipWithError("game not built");
        return;
    }
    play.Warm_Up();
    if (play.Paused()) state.SkipWithError("paused");
    for (auto _ : state) play.Busiest_Frame(&state);
    play.Count(state);
}

void BM_GameFrame(benchmark::State& state, Bench_Game game) {
    Game_Level level;
    Time_Busiest(state, game);
}

void BM_GameFrame_Debug(benchmark::State& state, Bench_Game game) {
    Debug_Lines on;
    Time_Busiest(state, game);
}

void BM_GameWorst(benchmark::State& state, Bench_Game game) {
    Game_Level level;
    double worst = 0.0, worst_wall = 0.0;
    int at = -1, frames = 0;
    for (auto _ : state) {
        Game_Play play(game, true);
        if (!play.Built()) {
            state.SkipWithError("game not built");
            return;
        }
        play.Warm_Up();
        // Ten seconds held at the busiest.
        for (const int from = play.frames().count(); play.frames().count() - from < 600;) play.Busiest_Frame(nullptr);
        play.Play_To_The_End();
        if (play.frames().worst_us() > worst) {
            worst = play.frames().worst_us();
            at = play.frames().worst_at();
        }
        worst_wall = std::max(worst_wall, play.frames().worst_wall_us());
        frames = play.frames().count();
    }
    state.counters["worst_us"] = worst;
    state.counters["worst_wall_us"] = worst_wall;
    state.counters["worst_at"] = at;
    state.counters["frames"] = frames;
}

double Max_Of(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

const bool kRegistered = [] {
    // A play ends as in the application: on the interlude before the result.
    Install_Screens();
    char name[40];
    for (const Bench_Game& g : kBench_Games) {
        std::snprintf(name, sizeof name, "BM_GameFrame/game_%02d", g.id);
        benchmark::RegisterBenchmark(name, BM_GameFrame, g)->Unit(benchmark::kMicrosecond)->ComputeStatistics("max", Max_Of);
    }
    for (const Bench_Game& g : kBench_Games) {
        std::snprintf(name, sizeof name, "BM_GameFrame/game_%02d/debug", g.id);
        benchmark::RegisterBenchmark(name, BM_GameFrame_Debug, g)
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("max", Max_Of);
    }
    for (const Bench_Game& g : kBench_Games) {
        std::snprintf(name, sizeof name, "BM_GameWorst/game_%02d", g.id);
        benchmark::RegisterBenchmark(name, BM_GameWorst, g)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->ComputeStatistics("max", Max_Of);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
