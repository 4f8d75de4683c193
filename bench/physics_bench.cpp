// Physics step cost with many bodies in contact.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 200 boxes in a 5 x 5 block of 8 layers, slightly turned, dropped onto a plane: they fall,
// topple over each other and pile up.
struct Pile {
    static constexpr int kBoxes = 200;
    eng::World world;
    eng::PhysicsWorld physics{world};

    Pile() {
        eng::Object* ground = world.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<eng::BoxCollider>()->SetSize({100, 1, 100});
        for (int i = 0; i < kBoxes; ++i) {
            eng::Object* box = world.CreateObject("Box");
            const int x = i % 5, z = (i / 5) % 5, layer = i / 25;
            box->transform().SetPosition({(x - 2) * 1.3f, 1.0f + layer * 1.5f, (z - 2) * 1.3f});
            box->transform().SetRotation(eng::math::Euler(static_cast<float>(i * 7 % 30), static_cast<float>(i * 13 % 90), 0));
            box->AddComponent<eng::RigidBody>();
            box->AddComponent<eng::BoxCollider>();
        }
        world.Step(0.02f);  // the first step builds the Bullet world
    }
};

// One world frame holding exactly one fixed step; a fresh pile every three seconds of
// game time, so the figure is for boxes falling and piling, not for boxes asleep.
void PhysicsStep200Boxes(benchmark::State& state) {
    constexpr int kStepsPerPile = 150;
    auto pile = std::make_unique<Pile>();
    int steps = 0;
    for (auto _ : state) {
        if (steps == kStepsPerPile) {
            state.PauseTiming();
            pile = std::make_unique<Pile>();
            steps = 0;
            state.ResumeTiming();
        }
        pile->world.Step(0.02f);
        ++steps;
    }
    state.counters["bodies"] = Pile::kBoxes;
}
BENCHMARK(PhysicsStep200Boxes)->Name("physics step of 200 boxes")->Unit(benchmark::kMicrosecond);

}  // namespace
