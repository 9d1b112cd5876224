// The engine's own costs at the sizes the screens reach: a busy frame of
// actions, touch handlers by the thousand (a list whose every row has a menu),
// timers by the thousand (a bag of card views) and sequences ending together.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

// Every allocation of the program is counted, so that a benchmark can report
// how many a piece of work makes.
namespace {
std::atomic<unsigned long> g_allocations{0};
}  // namespace

// Out of line, so that the compiler pairs each new with its delete, not with malloc and free.
__attribute__((noinline)) void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.f / 60.f;

// One frame of a busy scene: 2,000 sprites, each running a spawn of a move,
// a rotate and a fade. Reported per node per frame.
void BM_FrameOfSpawningSprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TestKit kit;
    Scene* scene = kit.run(Scene::create());
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::create("MG_01_Unit(64x64).png", Rect(0, 0, 64, 64));
        s->setPosition(Point(static_cast<float>(i % 480), static_cast<float>(i % 800)));
        scene->addChild(s, i % 7);
        // Long enough that no action finishes while measuring.
        s->runAction(Spawn::create({MoveBy::create(1e6f, Point(100, 50)), RotateBy::create(1e6f, 360.f),
                                    FadeOut::create(1e6f)}));
    }
    kit.frame();
    for (auto _ : state) {
        Director::instance().mainLoop(kFrame);
        benchmark::DoNotOptimize(scene->getChildren().back()->getPosition());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfSpawningSprites)->Arg(2000)->Unit(benchmark::kMicrosecond);

// --- touch handlers ---------------------------------------------------------

// A list screen: rows of a background, a label-sized sprite and a button in a
// menu of its own, stacked below the window (every touch misses them).
Layer* listOfMenus(int rows, std::vector<Menu*>* menus) {
    Layer* list = Layer::create();
    for (int r = 0; r < rows; ++r) {
        Node* row = Node::create();
        row->setPosition(Point(0.f, -80.f * static_cast<float>(r + 1)));
        row->addChild(Sprite::create("List_Common(426x80).png", Rect(0, 0, 426, 80)));
        MenuItem* button = MenuItem::create(Sprite::create("Btn_Common(81x62).png", Rect(0, 0, 81, 62)), nullptr,
                                            [](Ref*) {});
        Menu* menu = Menu::createWithItems({button});
        menu->setPosition(Point(380.f, 40.f));
        row->addChild(menu);
        list->addChild(row);
        if (menus) menus->push_back(menu);
    }
    return list;
}

// A popup opening and closing over the list: every row's menu off, then on
// (two toggles of the screen's input).
void BM_InputToggleOfListRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    TestKit kit;
    Scene* scene = kit.run(Scene::create());
    std::vector<Menu*> menus;
    scene->addChild(listOfMenus(rows, &menus));
    for (auto _ : state) {
        for (Menu* m : menus) m->setTouchEnabled(false);
        for (Menu* m : menus) m->setTouchEnabled(true);
    }
}
BENCHMARK(BM_InputToggleOfListRows)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One menu's input off and on among the others'.
void BM_OneMenuToggleAmongHandlers(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    TestKit kit;
    Scene* scene = kit.run(Scene::create());
    std::vector<Menu*> menus;
    scene->addChild(listOfMenus(rows, &menus));
    Menu* one = menus[menus.size() / 2];
    for (auto _ : state) {
        one->setTouchEnabled(false);
        one->setTouchEnabled(true);
    }
}
BENCHMARK(BM_OneMenuToggleAmongHandlers)->Arg(1000)->Unit(benchmark::kNanosecond);

// Entering and leaving the list screen (its layer added to and removed from the
// running scene; leaving frees it).
void BM_EnterListOfMenus(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    TestKit kit;
    Scene* scene = kit.run(Scene::create());
    for (auto _ : state) {
        state.PauseTiming();
        Layer* list = listOfMenus(rows, nullptr);
        state.ResumeTiming();
        scene->addChild(list);
        state.PauseTiming();
        list->removeFromParent();
        ReleasePool::instance().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterListOfMenus)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LeaveListOfMenus(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    TestKit kit;
    Scene* scene = kit.run(Scene::create());
    for (auto _ : state) {
        state.PauseTiming();
        Layer* list = listOfMenus(rows, nullptr);
        scene->addChild(list);
        ReleasePool::instance().drain();
        state.ResumeTiming();
        list->removeFromParent();
    }
}
BENCHMARK(BM_LeaveListOfMenus)->Arg(1000)->Unit(benchmark::kMillisecond);

// One tap that every row's menu refuses, so it reaches the layers.
void BM_TapAmongMenus(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    TestKit kit;
    Scene* scene = kit.run(Scene::create());
    scene->addChild(listOfMenus(rows, nullptr));
    for (auto _ : state) kit.tap(240.f, 400.f);
}
BENCHMARK(BM_TapAmongMenus)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One step of a drag (a list scrolling under the finger) among the row menus,
// which all refused its start.
void BM_DragStepAmongMenus(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    TestKit kit;
    Scene* scene = kit.run(Scene::create());
    scene->addChild(listOfMenus(rows, nullptr));
    kit.touchDown(240.f, 400.f);
    float y = 400.f;
    for (auto _ : state) {
        y = y > 500.f ? 400.f : y + 1.f;
        kit.touchMove(240.f, y);
    }
    kit.touchUp(240.f, y);
}
BENCHMARK(BM_DragStepAmongMenus)->Arg(1000)->Unit(benchmark::kNanosecond);

// --- timers ---------------------------------------------------------------

// A card view: a picture, a frame, a level and two badges, and five timers
// that tick together every 0.05 s.
class CardView : public Node {
public:
    static CardView* make() {
        auto* v = createObject<CardView>();
        for (int i = 0; i < 5; ++i) v->addChild(Sprite::create("Card(114x159).png", Rect(0, 0, 114, 159)));
        v->schedule(&CardView::blink, 0.05f);
        v->schedule(&CardView::glow, 0.05f);
        v->schedule(&CardView::spin, 0.05f);
        v->schedule(&CardView::pulse, 0.05f);
        v->schedule(&CardView::count, 0.05f);
        return v;
    }
    unsigned ticks = 0;

private:
    void blink(float) { ++ticks; }
    void glow(float) { ++ticks; }
    void spin(float) { ++ticks; }
    void pulse(float) { ++ticks; }
    void count(float) { ++ticks; }
};

Layer* bagOfCards(int cards, std::vector<CardView*>* views) {
    Layer* bag = Layer::create();
    for (int i = 0; i < cards; ++i) {
        CardView* v = CardView::make();
        v->setPosition(Point(static_cast<float>(i % 4) * 120.f, -160.f * static_cast<float>(i / 4)));
        bag->addChild(v);
        if (views) views->push_back(v);
    }
    return bag;
}

// One card view taken off the bag (its timers pause) and put back (they resume).
void BM_CardExitEnterAmongTimers(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    TestKit kit;
    Scene* scene = kit.run(Scene::create());
    std::vector<CardView*> views;
    Layer* bag = bagOfCards(cards, &views);
    scene->addChild(bag);
    CardView* one = views[views.size() / 2];
    for (auto _ : state) {
        one->retain();
        one->removeFromParentAndCleanup(false);
        bag->addChild(one);
        one->release();
    }
}
BENCHMARK(BM_CardExitEnterAmongTimers)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The bag of cards entering and leaving the running scene.
void BM_EnterBagOfCards(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    TestKit kit;
    Scene* scene = kit.run(Scene::create());
    for (auto _ : state) {
        state.PauseTiming();
        Layer* bag = bagOfCards(cards, nullptr);
        state.ResumeTiming();
        scene->addChild(bag);
        state.PauseTiming();
        bag->removeFromParent();
        ReleasePool::instance().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterBagOfCards)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LeaveBagOfCards(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    TestKit kit;
    Scene* scene = kit.run(Scene::create());
    for (auto _ : state) {
        state.PauseTiming();
        Layer* bag = bagOfCards(cards, nullptr);
        scene->addChild(bag);
        ReleasePool::instance().drain();
        state.ResumeTiming();
        bag->removeFromParent();
    }
}
BENCHMARK(BM_LeaveBagOfCards)->Arg(1000)->Unit(benchmark::kMillisecond);

// Idle frames of the bag at 60 fps: every third one fires all the timers.
// Timed per frame; the median is over repetitions of three-frame runs.
void BM_IdleFramesWithCardTimers(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    TestKit kit;
    Scene* scene = kit.run(Scene::create());
    std::vector<CardView*> views;
    scene->addChild(bagOfCards(cards, &views));
    kit.frame();
    for (auto _ : state) kit.frame(kFrame);
    benchmark::DoNotOptimize(views.front()->ticks);
}
BENCHMARK(BM_IdleFramesWithCardTimers)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The frame in which all 5,000 timers fire.
void BM_FrameFiringCardTimers(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    TestKit kit;
    Scene* scene = kit.run(Scene::create());
    std::vector<CardView*> views;
    scene->addChild(bagOfCards(cards, &views));
    kit.frame();
    for (auto _ : state) kit.frame(0.05f);
    benchmark::DoNotOptimize(views.front()->ticks);
}
BENCHMARK(BM_FrameFiringCardTimers)->Arg(1000)->Unit(benchmark::kMicrosecond);

// --- sequences --------------------------------------------------------------

class Block : public Sprite {
public:
    static Block* make() {
        auto* b = new Block();
        b->initWithFile("MG_13_Block(64x64).png", Rect(0, 0, 64, 64));
        b->autorelease();
        return b;
    }
    void landed() { ++calls; }
    void settled(Node*) { ++calls; }
    void check() { ++calls; }
    unsigned calls = 0;
};

// A board of blocks each falling with a six-step sequence (drop, squash, back,
// three calls) that all end in one frame. Timed: making and starting them, and
// the frame that finishes and frees them; counted: the allocations of each,
// and of a frame that only steps them.
void BM_FallSequencesFinish(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TestKit kit;
    Scene* scene = kit.run(Scene::create());
    std::vector<Block*> blocks;
    for (int i = 0; i < count; ++i) {
        Block* b = Block::make();
        scene->addChild(b);
        blocks.push_back(b);
    }
    kit.frame();
    unsigned long made = 0, stepped = 0, finished = 0;
    for (auto _ : state) {
        const unsigned long before = g_allocations.load();
        for (Block* b : blocks) {
            b->setPosition(Point(b->getPositionX(), 800.f));
            b->runAction(Sequence::create({MoveTo::create(0.05f, Point(b->getPositionX(), 100.f)),
                                           ScaleTo::create(0.01f, 1.f, 0.8f), ScaleTo::create(0.01f, 1.f, 1.f),
                                           CallFunc::create(b, &Block::landed),
                                           CallFuncN::create(b, &Block::settled),
                                           CallFunc::create(b, &Block::check)}));
        }
        state.PauseTiming();
        made += g_allocations.load() - before;
        const unsigned long beforeSteps = g_allocations.load();
        Director::instance().mainLoop(0.02f);
        Director::instance().mainLoop(0.03f);  // the drops end
        stepped += g_allocations.load() - beforeSteps;
        const unsigned long beforeEnd = g_allocations.load();
        state.ResumeTiming();
        Director::instance().mainLoop(0.03f);  // squash, back and the calls: every sequence ends
        finished += g_allocations.load() - beforeEnd;
    }
    const double sequences = static_cast<double>(state.iterations()) * count;
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["allocs_make"] = static_cast<double>(made) / sequences;
    state.counters["allocs_step"] = static_cast<double>(stepped) / sequences;
    state.counters["allocs_finish"] = static_cast<double>(finished) / sequences;
}
BENCHMARK(BM_FallSequencesFinish)->Arg(36)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
