// The game's own peak heap while the autopilot drives mission 0's route in a window, from
// before the world is made to the end of the drive (the counted heap: every operator new of
// this binary and Bullet's allocations; the C allocations of SDL and the GL driver are not
// counted). Without a display the same drive runs headless, and the label says so.
// Meshes and collision shapes stay cached across scenes, so after other benchmarks this drive
// reuses theirs and reads low: the label says so, and the figure counts only when run alone.
#include "bench/AllocCounter.h"
#include "bench/WorldScene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bench;

constexpr int kDriveFrames = 300;  // 5 s of driving, with the first traffic
constexpr double kGoalMb = 100;
constexpr double kMb = 1024.0 * 1024.0;
constexpr double kAloneBaseMb = 8;  // more than this before the drive: earlier benchmarks' caches

struct DriveHeap {
    double peakMb = 0;
    double afterLoadMb = 0;  // live right after the world scene's load
    double loadPeakMb = 0;   // the peak up to then
    double baseMb = 0;       // live before the world is made
    bool windowed = false;
    std::string windowError;  // why there is no window
    std::string error;
};

DriveHeap MeasureDrive(bool windowed) {
    DriveHeap d;
    const int64_t base = Heap().liveBytes;
    d.baseMb = static_cast<double>(base) / kMb;
    ResetPeakHeap();
    {
        WorldScene ws(windowed);
        d.windowed = ws.window != nullptr;
        if (windowed && !d.windowed) d.windowError = ws.error.empty() ? "no window" : ws.error;
        if (!ws.Load()) {
            d.error = ws.error;
            return d;
        }
        d.afterLoadMb = static_cast<double>(Heap().liveBytes - base) / kMb;
        d.loadPeakMb = static_cast<double>(Heap().peakBytes - base) / kMb;
        if (!ws.StartMission() || !DriveMissionRoute(ws)) {
            d.error = ws.error;
            return d;
        }
        for (int i = 0; i < kDriveFrames; ++i) {
            ws.world.Step(kFrame);
            if (ws.window) ws.window->Swap();
        }
    }
    d.peakMb = static_cast<double>(Heap().peakBytes - base) / kMb;
    return d;
}

void BM_GameHeapWindowedDrive(benchmark::State& state) {
    DriveHeap d;
    for (auto _ : state) d = MeasureDrive(true);
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    state.counters["peak_MB"] = d.peakMb;
    state.counters["goal_MB"] = kGoalMb;
    state.counters["after_load_MB"] = d.afterLoadMb;
    state.counters["load_peak_MB"] = d.loadPeakMb;
    state.counters["base_MB"] = d.baseMb;
    std::string label = d.windowed ? "windowed drive of mission 0, goal <= 100 MB"
                                   : "HEADLESS: " + d.windowError + " (run under tests/engine/render/with_xvfb.sh); goal <= 100 MB";
    if (d.baseMb > kAloneBaseMb)
        label = "NOT ALONE, reads low (earlier benchmarks' caches reused; run it with --benchmark_filter=GameHeap): " + label;
    state.SetLabel(label);
}
BENCHMARK(BM_GameHeapWindowedDrive)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
