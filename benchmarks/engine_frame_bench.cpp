// One frame of a busy scene: 2,000 sprites, each running a spawn of a move,
// a rotate and a fade. Reported per node per frame.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"

using namespace engine;

namespace {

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
        Director::instance().mainLoop(1.f / 60.f);
        benchmark::DoNotOptimize(scene->getChildren().back()->getPosition());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_node"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfSpawningSprites)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
