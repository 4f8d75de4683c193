// The headless autoplay of five missions as `truckgame --headless --autoplay 5` runs it,
// from the start scene through the menus, the garage, the drives and the world reloads:
// seconds of play against wall seconds, and against the main thread's CPU seconds (which a
// busy shared machine inflates less).
#include "app/Autoplay.h"
#include "app/GameApp.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_AutoplayFiveMissions(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "truck-bench-autoplay";
    double played = 0, wall = 0, cpu = 0;
    int code = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        app::Options options;
        options.headless = true;
        options.autoplay = 5;
        options.dataDir = data.string();
        app::GameApp game(options);
        const double start = game.world().time().unscaledTime;
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadSeconds();
        code = game.RunHeadless();
        cpu += ThreadSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        played += game.world().time().unscaledTime - start;
    }
    std::filesystem::remove_all(data);
    if (code != 0) state.SkipWithError("the autoplay did not deliver every mission");
    state.counters["play_s"] = played / static_cast<double>(state.iterations());
    state.counters["speed_x"] = wall > 0 ? played / wall : 0;
    state.counters["cpu_speed_x"] = cpu > 0 ? played / cpu : 0;
    state.counters["goal_x"] = app::kAutoplaySpeedGoal;
    state.SetLabel("goal >= 500x real time");
}
BENCHMARK(BM_AutoplayFiveMissions)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
