// Tween system cost per frame: many running tweens, and many started and finished.
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Endless ping-pong moves, the kind of decorative motion markers and panels run.
void BM_TweenFrameRunning(benchmark::State& state) {
    eng::World world;
    eng::TweenSystem tweens(world);
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        eng::Object* o = world.CreateObject("Marker");
        tweens.MoveLocal(o, {0, 1, 0}, 1.5f).SetFrom(eng::Vec3(0, -1, 0)).SetEase(eng::Ease::InOutSine).SetPingPong();
    }
    for (auto _ : state) world.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrameRunning)->Arg(1000)->Arg(4000);

// Short value tweens started every frame and finishing a few frames later.
void BM_TweenFrameChurn(benchmark::State& state) {
    eng::World world;
    eng::TweenSystem tweens(world);
    const auto perFrame = static_cast<int>(state.range(0));
    float sink = 0;
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i)
            tweens.Value(nullptr, 0.0f, 1.0f, 4 * kFrame, [&sink](float v) { sink += v; }).OnComplete([&sink] { sink += 1; });
        world.Step(kFrame);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_TweenFrameChurn)->Arg(1000)->Arg(4000);

}  // namespace
