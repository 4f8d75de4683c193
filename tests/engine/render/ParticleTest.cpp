/*
 * Checks particle emission, motion, ageing and looks by stepping a simulation by hand, without
 * drawing. The emitter holds the settings and the count of particles it owes, and
 * ParticleSimulation::Step turns those into living particles and moves them. The emitter's own
 * playing time advances with the world's steps instead, so the last test steps the world and no
 * simulation.
 */
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSimulation.h"

#include <gtest/gtest.h>

using namespace eng;
using render::ParticleSimulation;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    // Configured first, then played: as content loading does it.
    ParticleEmitter* MakeEmitter(void (*configure)(ParticleEmitter&)) {
        Object* o = world.CreateObject("Fx");
        o->SetActive(false);
        auto* e = o->AddComponent<ParticleEmitter>();
        // Switches off the steady stream, so a test gets just the particles its configure function
        // asks for.
        e->rate = 0;
        configure(*e);
        o->SetActive(true);
        return e;
    }
    void Run(ParticleEmitter& e, float seconds, float dt = 0.05f) {
        // The small slack keeps rounding in the summed t from adding a step: 0.4 seconds at 0.05
        // is 8 steps, not 9.
        for (float t = 0; t < seconds - 1e-4f; t += dt) sim.Step(e, dt, random);
    }

    World world;
    ParticleSimulation sim;
    // A fixed seed makes each run draw the same numbers.
    Random random{7};
};

TEST_F(ParticleTest, BurstAndRateEmitUpToTheCap) {
    auto* burst = MakeEmitter([](ParticleEmitter& e) { e.burst = 20; });
    sim.Step(*burst, 0.01f, random);
    EXPECT_EQ(sim.particles().size(), 20u);

    // A simulation of its own, because sim already holds the 20 particles of the first burst.
    ParticleSimulation capped;
    auto* big = MakeEmitter([](ParticleEmitter& e) {
        e.burst = 50;
        e.maxParticles = 30;
    });
    capped.Step(*big, 0.01f, random);
    EXPECT_EQ(capped.particles().size(), 30u);

    ParticleSimulation steady;
    auto* rate = MakeEmitter([](ParticleEmitter& e) {
        e.rate = 10;
        e.lifetime = 5;
    });
    // 20 steps of 0.1 s at 10 per second make 20, give or take one for rounding. The lifetime of 5
    // s outlasts these 2 s, so none has died.
    for (int i = 0; i < 20; ++i) steady.Step(*rate, 0.1f, random);
    EXPECT_NEAR(static_cast<int>(steady.particles().size()), 20, 1);
    rate->Stop();
    steady.Step(*rate, 0.1f, random);
    EXPECT_NEAR(static_cast<int>(steady.particles().size()), 20, 1) << "stopping keeps the living ones";
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLife) {
    auto* e = MakeEmitter([](ParticleEmitter& p) {
        p.burst = 10;
        p.lifetime = 0.5f;
    });
    Run(*e, 0.4f);
    EXPECT_EQ(sim.particles().size(), 10u);
    // Brings the age to 0.55, just past the lifetime of 0.5.
    Run(*e, 0.15f);
    EXPECT_TRUE(sim.particles().empty());
}

TEST_F(ParticleTest, MotionFollowsTheEmitterSpeedSpreadAndGravity) {
    auto* straight = MakeEmitter([](ParticleEmitter& e) {
        e.burst = 10;
        e.spread = 0;
        e.speed = 4;
    });
    straight->transform().SetEulerAngles({0, 90, 0});  // forward is +x
    // A step of no length emits the burst without ageing or moving it, so the starting velocity
    // can be read unchanged.
    sim.Step(*straight, 0.0f, random);
    for (const auto& p : sim.particles()) EXPECT_NEAR(glm::distance(p.velocity, Vec3(4, 0, 0)), 0, 1e-4f);

    ParticleSimulation falling;
    auto* heavy = MakeEmitter([](ParticleEmitter& e) {
        e.burst = 1;
        e.speed = 0;
        e.gravity = 1;
    });
    falling.Step(*heavy, 0.0f, random);
    for (int i = 0; i < 50; ++i) falling.Step(*heavy, 0.01f, random);
    ASSERT_EQ(falling.particles().size(), 1u);
    EXPECT_NEAR(falling.particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);
    // After 0.5 s the exact fall is 0.5 * 9.81 * 0.25, about 1.23. Adding up 50 small steps lands
    // slightly off that, hence the wider tolerance than for the speed.
    EXPECT_NEAR(falling.particles()[0].position.y, -0.5f * 9.81f * 0.25f, 0.05f);
}

TEST_F(ParticleTest, LookBlendsOverLifeAndScalesWithTheObject) {
    auto* e = MakeEmitter([](ParticleEmitter& p) {
        p.size = 1;
        p.endSize = 3;
        p.color = {1, 0, 0, 1};
        p.endColor = {0, 0, 1, 0};
    });
    e->transform().SetLocalScale(Vec3(0.5f));
    render::Particle halfway;
    halfway.lifetime = 2;
    halfway.age = 1;
    // At age 1 of 2 the size is midway between 1 and 3, which is 2, and the object's scale of 0.5
    // brings it to 1.
    const auto look = ParticleSimulation::LookOf(*e, halfway, ParticleSimulation::ScaleOf(*e));
    EXPECT_FLOAT_EQ(look.size, 1.0f);
    EXPECT_FLOAT_EQ(look.color.r, 0.5f);
    EXPECT_FLOAT_EQ(look.color.b, 0.5f);
    EXPECT_FLOAT_EQ(look.color.a, 0.5f);
}

TEST_F(ParticleTest, PlayingLastsForTheDurationOfGameTime) {
    auto* e = MakeEmitter([](ParticleEmitter& p) {
        p.duration = 1;
        p.burst = 5;
    });
    EXPECT_TRUE(e->isPlaying());
    // 60 steps of 0.02 s are 1.2 s, safely past the duration of 1.
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 50);
    EXPECT_FALSE(e->isPlaying());
    // Nobody drew the burst (headless): what is owed stays capped, not growing.
    for (int i = 0; i < 100; ++i) e->Emit(1000);
    EXPECT_EQ(e->TakePendingEmits(), e->maxParticles);
    e->Play();
    EXPECT_TRUE(e->isPlaying());
    e->object()->SetActive(false);
    EXPECT_FALSE(e->isPlaying());
    EXPECT_EQ(e->TakePendingEmits(), 0) << "deactivating drops the owed burst";
}

}  // namespace
