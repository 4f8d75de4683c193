/*
 * Gives the physics tests a world with physics, ready-made ground and boxes, a way to advance time
 * and a component that records contacts. Tests build a scene from these helpers, step it, then
 * look at transforms, casts or the recorded reports.
 */
#pragma once
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace eng::test {

// Notes every report its object hears.
struct Recorder : Component {
    std::vector<Collision> collisions;
    std::vector<Ref<Collider>> triggers;
    std::function<void(const Collision&)> onCollision;
    std::function<void(Collider&)> onTrigger;
    void OnCollisionEnter(const Collision& c) override {
        // Stored before the callback runs, so a callback that looks at the list finds this report
        // in it.
        collisions.push_back(c);
        if (onCollision) onCollision(c);
    }
    void OnTriggerEnter(Collider& other) override {
        triggers.emplace_back(&other);
        if (onTrigger) onTrigger(other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    World world;
    // Declared after the world it refers to, so it is built second and destroyed first.
    PhysicsWorld physics{world};

    // A static slab whose top is at y = 0.
    Object* Ground(bool mesh = false) {
        Object* g = world.CreateObject("Ground");
        g->SetTag("Ground");
        // The mesh is shifted within its own coordinates and the box by moving its object, so both
        // slabs reach from y = -1 to 0.
        if (mesh)
            g->AddComponent<MeshCollider>()->AddBox({0, -0.5f, 0}, {100, 1, 100});
        else
            g->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
        g->transform().SetPosition(mesh ? Vec3(0) : Vec3(0, -0.5f, 0));
        return g;
    }

    // A unit cube, as the collider keeps its default size; `pos` is its centre in the world, even
    // under a parent.
    Object* Box(const std::string& name, const Vec3& pos, float mass = 1, Object* parent = nullptr) {
        Object* o = world.CreateObject(name, parent);
        o->transform().SetPosition(pos);
        o->AddComponent<RigidBody>()->SetMass(mass);
        o->AddComponent<BoxCollider>();
        return o;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);  // one fixed step each
    }
};

// Inline because several test files include this header.
inline void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace eng::test
