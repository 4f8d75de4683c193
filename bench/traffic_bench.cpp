// What traffic and gunners cost. The world scene while the autopilot drives a mission's
// whole route with the traffic the population keeps round the camera (and, on mission 5,
// its two gunners): one 0.02 s step of the whole World against the same bodies stepped in a
// bare Bullet world, alternately, and the heap allocations of the world's step, with the
// traffic and without it (no car templates, no gunners) in the same run. Then a stress case
// of 60 cars driving at once, and what those 60 cost once they are back in the pool.
#include "bench/AllocCounter.h"
#include "bench/BareBullet.h"
#include "bench/WorldScene.h"
#include "game/missions/GunnerAI.h"
#include "game/missions/Mission.h"
#include "game/missions/MyGameManager.h"
#include "game/world/CarAI.h"
#include "game/world/SpawnManager.h"
#include "game/world/TrafficSlot.h"
#include "game/world/TrafficSpawnPoint.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace bench;

constexpr float kStep = 0.02f;
constexpr double kGoalStepUs = 1000;
constexpr double kGoalRatio = 1.5;
constexpr int kWarmUpSteps = 500;  // 10 s: the cargo settles, the pool and the caches fill
constexpr int kMaxSteps = 6000;    // 2 min of driving at most

struct Figures {
    double worldUs = 0, bareUs = 0, worstUs = 0;
    uint64_t allocations = 0;
    int steps = 0, allocatingSteps = 0;
    double cars = 0;
    size_t mostCars = 0;
};

size_t ActiveCars(eng::World& w) { return w.FindObjectsOfType<CarAI>().size(); }

// Steps the world (and, if given, the bare copy) until `done` or kMaxSteps.
template <class Done>
Figures Measure(WorldScene& ws, BareBullet* bare, Done done) {
    Figures f;
    double world = 0, bareSeconds = 0;
    for (; f.steps < kMaxSteps && !done(); ++f.steps) {
        const uint64_t before = Heap().allocations;
        const auto t0 = Clock::now();
        ws.world.Step(kStep);
        const auto t1 = Clock::now();
        const uint64_t made = Heap().allocations - before;
        f.allocations += made;
        f.allocatingSteps += made > 0;
        const double s = std::chrono::duration<double>(t1 - t0).count();
        world += s;
        f.worstUs = std::max(f.worstUs, s * 1e6);
        if (bare) {
            bare->Mirror();
            bare->Follow();
            const auto t2 = Clock::now();
            bare->Step(kStep);
            bareSeconds += std::chrono::duration<double>(Clock::now() - t2).count();
        }
        const size_t cars = ActiveCars(ws.world);
        f.cars += static_cast<double>(cars);
        f.mostCars = std::max(f.mostCars, cars);
    }
    const double n = std::max(1, f.steps);
    f.worldUs = world * 1e6 / n;
    f.bareUs = bareSeconds * 1e6 / n;
    f.cars /= n;
    return f;
}

void Report(benchmark::State& state, const Figures& with, const Figures* without) {
    state.counters["world_us"] = with.worldUs;
    state.counters["goal_us"] = kGoalStepUs;
    state.counters["worst_us"] = with.worstUs;
    state.counters["bare_us"] = with.bareUs;
    state.counters["ratio"] = with.bareUs > 0 ? with.worldUs / with.bareUs : 0;
    state.counters["goal_ratio"] = kGoalRatio;
    state.counters["cars"] = with.cars;
    state.counters["cars_max"] = static_cast<double>(with.mostCars);
    state.counters["allocs/step"] = static_cast<double>(with.allocations) / std::max(1, with.steps);
    if (without) {
        state.counters["allocs/step_bare_scene"] = static_cast<double>(without->allocations) / std::max(1, without->steps);
        state.counters["traffic_allocs/step"] =
            static_cast<double>(with.allocations) / std::max(1, with.steps) -
            static_cast<double>(without->allocations) / std::max(1, without->steps);
    }
    state.counters["steps"] = with.steps;
}

bool Start(WorldScene& ws, int32_t mission, bool traffic) {
    GameSaver::CLevel(mission);
    if (!ws.Load()) return false;
    if (!traffic)
        if (auto* gm = ws.world.FindObjectOfType<MyGameManager>(true)) gm->carAIPrefabs.clear();
    if (!ws.StartMission()) return false;
    if (!traffic)
        for (GunnerAI* g : ws.world.FindObjectsOfType<GunnerAI>()) g->SetEnabled(false);
    return DriveMissionRoute(ws);
}

// Argument: the mission. Mission 0 has no gunners (the first missions teach the game), so
// mission 5, the first with two, measures them.
void BM_TrafficOnMissionRoute(benchmark::State& state) {
    const auto mission = static_cast<int32_t>(state.range(0));
    Figures with, without;
    size_t gunners = 0;
    for (auto _ : state) {
        {
            WorldScene ws(false);
            if (!Start(ws, mission, false)) {
                state.SkipWithError(ws.error.c_str());
                return;
            }
            for (int i = 0; i < kWarmUpSteps; ++i) ws.world.Step(kStep);
            without = Measure(ws, nullptr, [] { return Mission::cMission && Mission::cMission->doneMission; });
        }
        WorldScene ws(false);
        if (!Start(ws, mission, true)) {
            state.SkipWithError(ws.error.c_str());
            return;
        }
        for (GunnerAI* g : ws.world.FindObjectsOfType<GunnerAI>()) gunners += g->setAI;
        for (int i = 0; i < kWarmUpSteps; ++i) ws.world.Step(kStep);
        BareBullet bare(ws.physics);
        with = Measure(ws, &bare, [] { return Mission::cMission && Mission::cMission->doneMission; });
    }
    Report(state, with, &without);
    state.counters["gunners"] = static_cast<double>(gunners);
    state.SetLabel("mission " + std::to_string(mission) + " driven to its end; goals <= 1000 us a step, <= 1.5x bare, 0 traffic allocs");
}
BENCHMARK(BM_TrafficOnMissionRoute)->ArgName("mission")->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

// Sixty cars at once on the city's loops, kept however far from the camera, the truck
// cruising; then the same step with all sixty back in the pool.
void BM_TrafficSixtyCars(benchmark::State& state) {
    constexpr int kCars = 60;
    constexpr int kSteps = 1500;
    Figures with, pooled;
    size_t timersDriving = 0, timersPooled = 0, timersBefore = 0;
    for (auto _ : state) {
        WorldScene ws(false);
        GameSaver::CLevel(0);
        if (!ws.Load() || !ws.StartMission()) {
            state.SkipWithError(ws.error.c_str());
            return;
        }
        auto* gm = ws.world.FindObjectOfType<MyGameManager>(true);
        if (!gm || gm->carAIPrefabs.empty()) {
            state.SkipWithError("no traffic templates");
            return;
        }
        gm->despawnDistance = 1e6f;  // none is taken away: sixty stay out
        // And no spawn point or parking slot adds any.
        for (TrafficSpawnPoint* p : ws.world.FindObjectsOfType<TrafficSpawnPoint>()) p->SetEnabled(false);
        for (TrafficSlot* p : ws.world.FindObjectsOfType<TrafficSlot>()) p->SetEnabled(false);
        for (int i = 0; i < 60; ++i) ws.world.Step(kStep);
        timersBefore = ws.world.pendingTimerCount();
        std::vector<eng::Object*> loops;
        for (int l = 0; l < 8; ++l)
            if (eng::Object* o = ws.world.Find("City/TrafficLoop" + std::to_string(l), true)) loops.push_back(o);
        std::vector<eng::Object*> cars;
        for (int i = 0; i < kCars && !loops.empty(); ++i) {
            eng::Object* loop = loops[static_cast<size_t>(i) % loops.size()];
            const int n = static_cast<int>(loop->children().size());
            const int wp = (i / static_cast<int>(loops.size())) * n / (kCars / static_cast<int>(loops.size()) + 1);
            const eng::Transform& at = loop->children()[static_cast<size_t>(wp)]->transform();
            eng::Object* car = SpawnManager::Spawn(gm->carAIPrefabs[static_cast<size_t>(i) % gm->carAIPrefabs.size()].get(),
                                                   at.position() + eng::Vec3(0, 2, 0), at.rotation());
            CarAI* ai = car ? car->GetComponent<CarAI>() : nullptr;
            if (!ai) continue;
            ai->wp = loop;
            ai->cWP = wp;
            ai->Start1();
            cars.push_back(car);
        }
        for (int i = 0; i < 250; ++i) {
            WorldScene::Cruise();
            ws.world.Step(kStep);
        }
        timersDriving = ws.world.pendingTimerCount() - timersBefore;
        int left = kSteps;
        {
            BareBullet bare(ws.physics);
            with = Measure(ws, &bare, [&] {
                WorldScene::Cruise();
                return --left < 0;
            });
        }  // gone before the cars leave the physics world: it shares their shapes
        for (eng::Object* c : cars) SpawnManager::Despawn(c);
        for (int i = 0; i < 50; ++i) ws.world.Step(kStep);
        timersPooled = ws.world.pendingTimerCount() - timersBefore;
        left = kSteps;
        BareBullet bare(ws.physics);
        pooled = Measure(ws, &bare, [&] {
            WorldScene::Cruise();
            return --left < 0;
        });
    }
    Report(state, with, nullptr);
    state.counters["pooled_world_us"] = pooled.worldUs;
    state.counters["pooled_bare_us"] = pooled.bareUs;
    state.counters["timers_driving"] = static_cast<double>(timersDriving);
    state.counters["timers_pooled"] = static_cast<double>(timersPooled);
    state.SetLabel("60 cars; goal <= 1.5x bare; pooled cars keep 0 timers");
}
BENCHMARK(BM_TrafficSixtyCars)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
