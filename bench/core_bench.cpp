// Frame-loop cost of the core: updating components and pending timers.
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : eng::Component {
    float angle = 0;
    void OnUpdate() override { angle += 90.0f * world().time().deltaTime; }
};

void BM_FrameLoop(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    const int timers = static_cast<int>(state.range(1));
    eng::World w;
    std::vector<eng::Component*> owners;
    for (int i = 0; i < components; ++i) owners.push_back(w.CreateObject("o")->AddComponent<Spinner>());
    // Long periods keep the timers pending, as most of a game's timers are at any frame.
    int fired = 0;
    for (int i = 0; i < timers; ++i)
        owners[i % owners.size()]->InvokeRepeating("t", 1000.0f + i, 1000.0f, [&fired] { ++fired; });
    w.Step(1.0f / 60);
    for (auto _ : state) w.Step(1.0f / 60);
    state.counters["components"] = components;
    state.counters["timers"] = static_cast<double>(w.pendingTimerCount());
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_FrameLoop)->Args({10000, 1000})->Args({1000, 100})->Unit(benchmark::kMicrosecond);

void BM_TimerChurn(benchmark::State& state) {
    // Timers that fire every frame: the cost of re-arming.
    eng::World w;
    auto* c = w.CreateObject("o")->AddComponent<Spinner>();
    int fired = 0;
    for (int i = 0; i < state.range(0); ++i) c->InvokeRepeating("t", 0, 0.001f, [&fired] { ++fired; });
    for (auto _ : state) w.Step(1.0f / 60);
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_TimerChurn)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
