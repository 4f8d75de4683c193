// The shipped world scene "WorldNew" with every game type: how long the scene takes to
// load, how many frames a second the whole world runs headless with the truck driving,
// and, where a window opens (skipped otherwise), the frame at 1280 x 720 for each
// graphics level: frame time with the driver's work, the CPU part of the frame (the
// world's step, without waiting for the GPU) split into the game's part and the part spent
// submitting draws (render system and driver), draw calls and triangles.
#include "bench/WorldScene.h"
#include "engine/render/QualitySettings.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

namespace {

using namespace bench;

void BM_WorldSceneLoad(benchmark::State& state) {
    WorldScene scene(false);
    for (auto _ : state) {
        if (!scene.Load()) {
            state.SkipWithError(scene.error.c_str());
            return;
        }
        scene.world.Step(kFrame);  // the world start: mission, truck, cargo
    }
    state.counters["objects"] = static_cast<double>(scene.world.objectCount());
}
BENCHMARK(BM_WorldSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WorldFrameHeadless(benchmark::State& state) {
    WorldScene scene(false);
    if (!scene.Load() || !scene.StartMission()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    for (auto _ : state) {
        WorldScene::Cruise();
        scene.world.Step(kFrame);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["km/h"] = PlayerCar::vehicleController ? PlayerCar::vehicleController->Speed() : 0;
    state.counters["objects"] = static_cast<double>(scene.world.objectCount());
}
BENCHMARK(BM_WorldFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(600);

// Argument: the graphics level, -1 to 3, applied by the mission start as in the game.
void BM_WorldFrameWindowed(benchmark::State& state) {
    const int32_t level = static_cast<int32_t>(state.range(0));
    const eng::QualitySettings saved = eng::QualitySettings::Get();
    WorldScene scene(true);
    if (!scene.window) {
        state.SkipWithError(("no window: " + scene.error).c_str());
        return;
    }
    GameSaver::CShadows(level);
    if (!scene.Load() || !scene.StartMission()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    double cpuSeconds = 0, drawSeconds = 0;
    for (auto _ : state) {
        WorldScene::Cruise();
        const auto start = Clock::now();
        scene.world.Step(kFrame);
        cpuSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        drawSeconds += std::chrono::duration<double>(scene.drawEnd.at - scene.drawStart.at).count();
        glFinish();  // the driver's work belongs to the frame time, not to the CPU part
        scene.window->Swap();
    }
    const eng::RenderStats& s = scene.render->stats();
    const double frames = static_cast<double>(state.iterations());
    const auto perFrameMs = [frames](double seconds) { return frames > 0 ? seconds * 1000 / frames : 0; };
    state.counters["cpu_ms"] = perFrameMs(cpuSeconds);              // the step, without glFinish
    state.counters["draw_ms"] = perFrameMs(drawSeconds);            // submitting the draws
    state.counters["game_ms"] = perFrameMs(cpuSeconds - drawSeconds);  // outside the GL driver
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    eng::QualitySettings::Get() = saved;
}
BENCHMARK(BM_WorldFrameWindowed)
    ->ArgName("level")
    ->DenseRange(-1, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->UseRealTime();

}  // namespace
