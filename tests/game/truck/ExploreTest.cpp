/*
 * Prints how far a loose box slips on a moving platform for three starting speeds, each steady and
 * then accelerating. Nothing is asserted; the numbers are for reading.
 */
#include "tests/game/truck/TruckFixture.h"
#include "engine/physics/BoxCollider.h"
#include <cstdio>

TEST_F(TruckTest, Explore) {
    for (float speed : {0.0f, 5.0f, 20.0f}) {
      for (int mode : {0, 1}) {
        eng::World w;
        eng::PhysicsWorld p{w};
        eng::Object* plat = w.CreateObject("Plat");
        auto* pb = plat->AddComponent<eng::RigidBody>();
        pb->SetMass(1400);
        pb->SetUseGravity(false);
        plat->AddComponent<eng::BoxCollider>()->SetSize({2, 0.5f, 4});
        eng::Object* box = w.CreateObject("Box");
        // Platform half-height 0.25 plus box half-height 0.3, with a 1 mm gap so the two do not
        // start overlapped.
        box->transform().SetPosition({0, 0.25f + 0.3f + 0.001f, 0});
        auto* bb = box->AddComponent<eng::RigidBody>();
        bb->SetMass(20);
        box->AddComponent<eng::BoxCollider>()->SetSize({0.8f, 0.6f, 0.8f});
        for (int i = 0; i < 250; ++i) {
            float a = mode ? 3.0f : 0.0f;
            float v = speed + a * i * 0.02f;
            pb->SetVelocity({0, 0, v});
            pb->SetAngularVelocity({0, 0, 0});
            w.Step(0.02f);
            // Given once, after the first step; from then on only contact with the platform can
            // carry the box along.
            if (i == 0) { bb->SetVelocity({0, 0, v}); }
        }
        const eng::Vec3 rel = box->transform().position() - plat->transform().position();
        std::printf("speed %.0f accel %d: rel z %.4f y %.4f boxv %.3f platv %.3f\n", speed, mode, rel.z, rel.y, bb->velocity().z, pb->velocity().z);
      }
    }
}
