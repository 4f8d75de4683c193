// Heap allocations per frame of the world scene while the autopilot drives mission 0's route
// headless, over frames 600-1800 after the mission start (the first ten seconds warm up:
// cargo settles, pools and caches fill).
#include "bench/AllocCounter.h"
#include "bench/WorldScene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bench;

constexpr int kWarmUpFrames = 600;
constexpr int kCountedFrames = 1200;

void BM_DriveAllocationsPerFrame(benchmark::State& state) {
    WorldScene ws(false);
    if (!ws.Load() || !ws.StartMission()) {
        state.SkipWithError(ws.error.c_str());
        return;
    }
    if (!DriveMissionRoute(ws)) {
        state.SkipWithError(ws.error.c_str());
        return;
    }
    uint64_t allocations = 0;
    int framesAllocating = 0;
    for (auto _ : state) {
        ws.Steps(kWarmUpFrames);
        for (int i = 0; i < kCountedFrames; ++i) {
            const uint64_t before = Heap().allocations;
            ws.world.Step(kFrame);
            const uint64_t made = Heap().allocations - before;
            allocations += made;
            framesAllocating += made > 0;
        }
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / kCountedFrames;
    state.counters["goal"] = 0;
    state.counters["frames allocating"] = framesAllocating;
    state.counters["km/h"] = PlayerCar::vehicleController ? PlayerCar::vehicleController->Speed() : 0;
    state.SetLabel("frames 600-1800 of mission 0's drive, goal 0 allocs/frame");
}
BENCHMARK(BM_DriveAllocationsPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
