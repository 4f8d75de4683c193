// The shipped world scene "WorldNew" with every game type: how long the scene takes to
// load, how many frames a second the whole world runs headless with the truck driving,
// and, where a window opens (skipped otherwise), the frame at 1280 x 720 for each
// graphics level: frame time with the driver's work, the CPU part of the frame (the
// world's step, without waiting for the GPU) split into the game's part and the part spent
// submitting draws (render system and driver), draw calls and triangles; and the draw
// calls of the chase view at level 2 in every mission, against their goal.
#include "bench/WorldScene.h"
#include "engine/render/QualitySettings.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

namespace {

using namespace bench;

constexpr int kDrawCallGoal = 200;  // a world frame at level 2, chase view

// The first load builds the city's collision meshes; the reloads (a mission to the next)
// find them built.
void BM_WorldSceneLoad(benchmark::State& state) {
    WorldScene scene(false);
    double firstPhysics = 0, reloadPhysics = 0;
    int loads = 0;
    for (auto _ : state) {
        if (!scene.Load()) {
            state.SkipWithError(scene.error.c_str());
            return;
        }
        const auto start = Clock::now();
        scene.physics.Prepare();
        const double physics = std::chrono::duration<double>(Clock::now() - start).count();
        (loads++ == 0 ? firstPhysics : reloadPhysics) += physics;
        scene.world.Step(kFrame);  // the world start: mission, truck, cargo
    }
    state.counters["objects"] = static_cast<double>(scene.world.objectCount());
    state.counters["physics_first_ms"] = firstPhysics * 1000;
    state.counters["physics_reload_ms"] = loads > 1 ? reloadPhysics * 1000 / (loads - 1) : 0;
    state.counters["goal_reload_ms"] = 10;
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
    state.counters["draw_goal"] = kDrawCallGoal;
    eng::QualitySettings::Get() = saved;
}
BENCHMARK(BM_WorldFrameWindowed)
    ->ArgName("level")
    ->DenseRange(-1, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->UseRealTime();

// Every mission's start at level 2, driven off for a second and a half (drawn only for the
// last frames, to keep the run short): the most draw calls of a frame in any of them.
void BM_WorldDrawCallsEveryMission(benchmark::State& state) {
    const eng::QualitySettings saved = eng::QualitySettings::Get();
    WorldScene scene(true);
    if (!scene.window) {
        state.SkipWithError(("no window: " + scene.error).c_str());
        return;
    }
    GameSaver::CShadows(2);
    int most = 0, worst = -1, missions = 0;
    double sum = 0;
    for (auto _ : state) {
        for (int32_t m = 0;; ++m) {
            GameSaver::CLevel(m);
            scene.world.RemoveSystem(scene.render);
            if (!scene.Load() || !scene.StartMission()) {
                state.SkipWithError(scene.error.c_str());
                return;
            }
            if (GameSaver::CLevel() != m) break;  // past the last mission, the list wraps to 0
            for (int i = 0; i < 90; ++i) {
                WorldScene::Cruise();
                scene.world.Step(kFrame);
            }
            scene.world.AddSystem(scene.render);
            int frameMost = 0;
            for (int i = 0; i < 6; ++i) {
                WorldScene::Cruise();
                scene.world.Step(kFrame);
                scene.window->Swap();
                // The first frame also fills the full map's texture once.
                if (i > 0) frameMost = std::max(frameMost, scene.render->stats().drawCalls);
            }
            sum += frameMost;
            ++missions;
            if (frameMost > most) most = frameMost, worst = m;
        }
    }
    state.counters["missions"] = missions;
    state.counters["max_draw_calls"] = most;
    state.counters["worst_mission"] = worst;
    state.counters["mean_draw_calls"] = missions ? sum / missions : 0;
    state.counters["draw_goal"] = kDrawCallGoal;
    eng::QualitySettings::Get() = saved;
}
BENCHMARK(BM_WorldDrawCallsEveryMission)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
