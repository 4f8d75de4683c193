// One physics step of the game's own trucks from the shipped templates, with their game
// code: the player's truck cruising with an eight-item load in its bed, and the nine trucks
// side by side. The test ground is the world they drive on.
#include "app/GameRig.h"
#include "engine/core/World.h"
#include "engine/vehicle/DriveValues.h"
#include "engine/vehicle/VehicleController.h"
#include "game/missions/Mission.h"
#include "game/state/GameSaver.h"
#include "game/truck/PlayerCar.h"
#include "game/ui/UIWorld.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kStraightRun = 14;  // the test ground's long straight, with an eight-item load

struct Ground : app::RigParts {
    Ground() {
        GameSaver::PlayerCCar(0);
        GameSaver::CLevel(kStraightRun);
        ok = world.LoadSceneNow("TestGround", &error);
        if (!ok) return;
        world.Step(0.02f);
        UIWorld::PauseGame(false);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }

    bool ok = false;
    std::string error;
};

constexpr float kCruise = 30;  // km/h
// A fixed count of steps at the cruise speed stays on the test ground's straight.
constexpr int kSteps = 2500;

// The pedal for the cruise, from the speed of `v`: what a calm driver does every step.
void Cruise(const eng::VehicleController& v) {
    eng::DriveValues::x = 0;
    eng::DriveValues::y = v.Speed() < kCruise ? 0.5f : 0.0f;
    eng::DriveValues::h = 0;
}

void BM_GameTruckWithLoadStep(benchmark::State& state) {
    Ground g;
    if (!g.ok) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    Mission::cMission->StartMission();
    const eng::VehicleController& v = *PlayerCar::vehicleController;
    g.Steps(50);
    for (int i = 0; i < 150; ++i) {
        Cruise(v);
        g.world.Step(0.02f);
    }
    for (auto _ : state) {
        Cruise(v);
        g.world.Step(0.02f);
    }
    const PlayerCar* car = PlayerCar::playerCar.get();
    state.counters["km/h"] = v.Speed();
    state.counters["cargo in bed"] = Mission::cMission->cargoItemCount;
    state.counters["items"] = static_cast<double>(car->cargoList.size());
    eng::DriveValues::y = 0;
}
BENCHMARK(BM_GameTruckWithLoadStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

void BM_NineGameTrucksStep(benchmark::State& state) {
    Ground g;
    if (!g.ok) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    std::vector<eng::VehicleController*> trucks{PlayerCar::vehicleController.get()};
    for (int i = 1; i < 9; ++i) {
        const eng::Object* t = g.world.LoadResource("trucks/Truck" + std::to_string(i));
        eng::Object* copy = g.world.Instantiate(t, eng::Vec3(3.5f * static_cast<float>(i), 1, -390), eng::math::Identity());
        trucks.push_back(copy->GetComponent<eng::VehicleController>());
    }
    g.Steps(50);
    for (int i = 0; i < 150; ++i) {
        Cruise(*trucks.front());
        g.world.Step(0.02f);
    }
    for (auto _ : state) {
        Cruise(*trucks.front());
        g.world.Step(0.02f);
    }
    state.counters["km/h first"] = trucks.front()->Speed();
    state.counters["km/h last"] = trucks.back()->Speed();
    eng::DriveValues::y = 0;
}
BENCHMARK(BM_NineGameTrucksStep)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

}  // namespace
