// What the engine and the game cost on top of Bullet: the world scene with the truck
// cruising on its first mission, one 0.02 s frame of the whole World (component passes,
// physics step with its reports, timers, tweens, audio) against the same bodies stepped in
// a bare Bullet world. The two step alternately, so both see the same machine load; the
// bare copies follow the game's bodies before each of their steps.
#include "bench/BareBullet.h"
#include "bench/WorldScene.h"
#include "game/missions/Mission.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace bench;

constexpr float kStep = 0.02f;
constexpr double kGoalRatio = 1.2;
constexpr int32_t kStraightRun = 14;  // the test ground's long straight, with an eight-item load

// The test ground has no briefing: its mission starts at once.
bool StartOnTestGround(WorldScene& ws) {
    ws.world.Step(kStep);
    UIWorld::PauseGame(false);
    if (!Mission::cMission || !PlayerCar::vehicleController) return ws.Fail("no mission or truck on the test ground");
    Mission::cMission->StartMission();
    ws.Steps(50);
    return true;
}

// Argument: 0 the world scene "WorldNew", 1 the test ground.
void BM_WorldStepVsBareBullet(benchmark::State& state) {
    const bool city = state.range(0) == 0;
    const char* scene = city ? "WorldNew" : "TestGround";
    WorldScene ws(false);
    if (!city) GameSaver::CLevel(kStraightRun);
    if (!ws.Load(scene) || !(city ? ws.StartMission() : StartOnTestGround(ws))) {
        state.SkipWithError(ws.error.c_str());
        return;
    }
    for (int i = 0; i < 120; ++i) {  // up to speed
        WorldScene::Cruise();
        ws.world.Step(kStep);
    }
    BareBullet bare(ws.physics);
    double gameSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        WorldScene::Cruise();
        auto t0 = Clock::now();
        ws.world.Step(kStep);
        auto t1 = Clock::now();
        bare.Mirror();
        bare.Follow();
        auto t2 = Clock::now();
        bare.Step(kStep);
        auto t3 = Clock::now();
        gameSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["world_us"] = gameSeconds * 1e6 / n;
    state.counters["bare_us"] = bareSeconds * 1e6 / n;
    state.counters["ratio"] = bareSeconds > 0 ? gameSeconds / bareSeconds : 0;
    state.counters["goal_ratio"] = kGoalRatio;
    state.counters["bodies"] = static_cast<double>(bare.bodyCount());
    state.counters["rays"] = static_cast<double>(bare.rayCount());
    state.counters["km/h"] = PlayerCar::vehicleController ? PlayerCar::vehicleController->Speed() : 0;
    state.SetLabel(std::string(scene) + ", goal ratio <= 1.2");
}
BENCHMARK(BM_WorldStepVsBareBullet)->ArgName("scene")->DenseRange(0, 1)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
