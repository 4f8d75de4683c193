// Heap allocations per frame of the world scene while the autopilot drives mission 0's route
// headless, over frames 600-1800 after the mission start (the first ten seconds warm up:
// cargo settles, pools and caches fill). The same drive without traffic is counted beside it.
// With TRUCK_ALLOC_TRACE=FILE (TRUCK_ALLOC_TRACE_NO_TRAFFIC=FILE for the drive without
// traffic) the counted frames' allocations are written to FILE with their call stacks
// (bench/AllocCounter.h).
#include "bench/AllocCounter.h"
#include "bench/WorldScene.h"
#include "game/missions/MyGameManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace bench;

constexpr int kWarmUpFrames = 600;
constexpr int kCountedFrames = 1200;

struct Counted {
    uint64_t allocations = 0;
    int framesAllocating = 0;
};

// The drive from the mission's start; false (with the reason in ws.error) if it cannot begin.
bool Drive(WorldScene& ws, bool traffic, Counted& out) {
    if (!ws.Load()) return false;
    if (!traffic)
        if (auto* gm = ws.world.FindObjectOfType<MyGameManager>(true)) gm->carAIPrefabs.clear();
    if (!ws.StartMission() || !DriveMissionRoute(ws)) return false;
    ws.Steps(kWarmUpFrames);
    const char* tracePath = std::getenv(traffic ? "TRUCK_ALLOC_TRACE" : "TRUCK_ALLOC_TRACE_NO_TRAFFIC");
    if (tracePath) StartTracing();
    for (int i = 0; i < kCountedFrames; ++i) {
        const uint64_t before = Heap().allocations;
        ws.world.Step(kFrame);
        const uint64_t made = Heap().allocations - before;
        out.allocations += made;
        out.framesAllocating += made > 0;
    }
    if (tracePath) {
        StopTracing();
        WriteTraces(tracePath);
    }
    return true;
}

void BM_DriveAllocationsPerFrame(benchmark::State& state) {
    Counted with, without;
    double kmh = 0;
    for (auto _ : state) {
        {
            WorldScene ws(false);
            if (!Drive(ws, false, without)) {
                state.SkipWithError(ws.error.c_str());
                return;
            }
        }
        WorldScene ws(false);
        if (!Drive(ws, true, with)) {
            state.SkipWithError(ws.error.c_str());
            return;
        }
        kmh = PlayerCar::vehicleController ? PlayerCar::vehicleController->Speed() : 0;
    }
    state.counters["allocs/frame"] = static_cast<double>(with.allocations) / kCountedFrames;
    state.counters["goal"] = 0;
    state.counters["frames allocating"] = with.framesAllocating;
    state.counters["allocs/frame_no_traffic"] = static_cast<double>(without.allocations) / kCountedFrames;
    state.counters["km/h"] = kmh;
    state.SetLabel("frames 600-1800 of mission 0's drive with traffic (and without), goal 0 allocs/frame");
}
BENCHMARK(BM_DriveAllocationsPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
