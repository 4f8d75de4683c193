// One physics step of driving trucks: the player's truck with a load of cargo in its bed,
// and a row of nine trucks (the garage line-up or a busy crossing).
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/VehicleController.h"

#include <benchmark/benchmark.h>

namespace {

using namespace eng;

void Box(World& w, Object* parent, const char* name, const Vec3& at, const Vec3& size) {
    Object* o = w.CreateObject(name, parent);
    o->transform().SetLocalPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
}

// A loaded pickup rolling straight ahead at 30 km/h: chassis, cab and a bed with sides.
VehicleController* Truck(World& w, const Vec3& at, int cargo) {
    Object* t = w.CreateObject("Truck");
    t->transform().SetPosition(at + Vec3(0, 0.45f, 0));
    t->AddComponent<RigidBody>()->SetMass(2000);
    auto* v = t->AddComponent<VehicleController>();
    v->inputSource = VehicleInputSource::Direct;
    v->maxSpeed = 30;
    v->SetInput(0, 1, 0);
    Box(w, t, "Chassis", {0, 0.4f, 0}, {1.9f, 0.7f, 5.0f});
    Box(w, t, "Cab", {0, 1.2f, 0.5f}, {1.8f, 0.9f, 1.8f});
    Box(w, t, "BedLeft", {-0.9f, 1.0f, -1.45f}, {0.1f, 0.5f, 2.1f});
    Box(w, t, "BedRight", {0.9f, 1.0f, -1.45f}, {0.1f, 0.5f, 2.1f});
    Box(w, t, "Tailgate", {0, 1.0f, -2.45f}, {1.9f, 0.5f, 0.1f});
    for (int i = 0; i < cargo; ++i) {
        Object* c = w.CreateObject("Cargo");
        c->SetTag("Cargo");
        c->transform().SetPosition(at + Vec3(i % 2 ? 0.4f : -0.4f, 1.5f + 0.5f * static_cast<float>(i / 4), -0.7f - 0.5f * static_cast<float>(i / 2 % 2 * 2)));
        c->AddComponent<RigidBody>()->SetMass(30);
        c->AddComponent<BoxCollider>()->SetSize(Vec3(0.45f));
    }
    return v;
}

void Ground(World& w) {
    // 20 km of road: the trucks never run out of it however long the benchmark runs.
    w.CreateObject("Ground")->AddComponent<MeshCollider>()->AddBox({0, -0.5f, 0}, {400, 1, 20000});
}

void BM_TruckWithCargoStep(benchmark::State& state) {
    World w;
    PhysicsWorld physics(w);
    Ground(w);
    VehicleController* v = Truck(w, {0, 0, -9000}, 8);
    for (int i = 0; i < 150; ++i) w.Step(0.02f);  // settled and up to speed
    for (auto _ : state) w.Step(0.02f);
    state.counters["km/h"] = v->Speed();
    int riding = 0;
    for (Object* c : w.FindAllWithTag("Cargo"))
        if (glm::distance(c->transform().position(), v->transform().position()) < 3) ++riding;
    state.counters["cargo in bed"] = riding;
}
BENCHMARK(BM_TruckWithCargoStep)->Unit(benchmark::kMicrosecond);

void BM_NineTrucksStep(benchmark::State& state) {
    World w;
    PhysicsWorld physics(w);
    Ground(w);
    std::vector<VehicleController*> trucks;
    for (int i = 0; i < 9; ++i) trucks.push_back(Truck(w, {-16.0f + 4.0f * static_cast<float>(i), 0, -9000}, 0));
    for (int i = 0; i < 150; ++i) w.Step(0.02f);
    for (auto _ : state) w.Step(0.02f);
    state.counters["km/h"] = trucks.front()->Speed();
}
BENCHMARK(BM_NineTrucksStep)->Unit(benchmark::kMicrosecond);

}  // namespace
