#pragma once
// A headless driving range: its own World and PhysicsWorld, flat ground, a ramp, walls and
// pickups of two weights. Tests that compare two runs keep one Rig each.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/DriveValues.h"
#include "engine/vehicle/VehicleController.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace eng::test {

struct TruckSetup {
    std::string name;
    float mass;
    float torque;
    float maxSpeed;
};
inline void PrintTo(const TruckSetup& s, std::ostream* os) { *os << s.name; }
// The two ends of the truck line-up.
inline const TruckSetup kLight{"light", 1400, 300, 120};
inline const TruckSetup kHeavy{"heavy", 2600, 650, 160};

inline void ResetDriveValues() { DriveValues::x = DriveValues::y = DriveValues::h = 0; }

class Rig {
public:
    World world;
    PhysicsWorld physics{world};

    // A static slab whose top is at y = 0; a mesh, as rays find a mesh's surface exactly
    // however large it is.
    Object* Ground(float size = 3000) {
        Object* g = world.CreateObject("Ground");
        g->SetTag("Ground");
        g->AddComponent<MeshCollider>()->AddBox({0, -0.5f, 0}, {size, 1, size});
        return g;
    }

    // A slope rising along +z from z0 over a horizontal `run`, then a flat top `topLength`
    // long; returns the height of the top.
    float Ramp(float z0, float run, float degrees, float topLength, float width = 14) {
        const float height = run * std::tan(degrees * math::kDeg2Rad);
        const float z1 = z0 + run, x = width / 2;
        Object* slope = world.CreateObject("Ramp");
        slope->AddComponent<MeshCollider>()->SetMesh(
            {{-x, 0, z0}, {x, 0, z0}, {x, height, z1}, {-x, height, z1}}, {0, 2, 1, 0, 3, 2});
        Object* top = world.CreateObject("RampTop");
        top->AddComponent<BoxCollider>()->SetSize({width, 1, topLength});
        top->transform().SetPosition({0, height - 0.5f, z1 + topLength / 2});
        return height;
    }

    Object* Wall(const Vec3& centre, const Vec3& size = {12, 3, 1}) {
        Object* w = world.CreateObject("Wall");
        w->SetTag("Wall");
        w->AddComponent<BoxCollider>()->SetSize(size);
        w->transform().SetPosition(centre);
        return w;
    }

    // A pickup whose wheels hang just above the ground at `position`, heading along +z
    // turned by `heading` degrees: a 5 m chassis with the cab behind its front, a model per
    // wheel, and the Direct input source.
    VehicleController* Truck(const TruckSetup& s, const Vec3& position = {0, 0, 0}, float heading = 0) {
        Object* t = world.CreateObject("Truck-" + s.name);
        t->transform().SetPositionAndRotation(position + Vec3(0, 0.45f, 0), math::Euler(0, heading, 0));
        t->AddComponent<RigidBody>()->SetMass(s.mass);
        auto* v = t->AddComponent<VehicleController>();
        v->inputSource = VehicleInputSource::Direct;
        v->engineTorque = s.torque;
        v->maxSpeed = s.maxSpeed;
        Object* chassis = world.CreateObject("Chassis", t);
        chassis->AddComponent<BoxCollider>()->SetSize({1.9f, 0.7f, 5.0f});
        chassis->transform().SetLocalPosition({0, 0.4f, 0});
        Object* cab = world.CreateObject("Cab", t);
        cab->AddComponent<BoxCollider>()->SetSize({1.8f, 0.9f, 1.8f});
        cab->transform().SetLocalPosition({0, 1.2f, 0.5f});
        for (size_t i = 0; i < v->wheels.size(); ++i) v->wheels[i].model = world.CreateObject("Wheel" + std::to_string(i), t);
        return v;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);  // one fixed step each
    }
    void Seconds(float s) { Steps(static_cast<int>(std::lround(s / 0.02f))); }

    // Steps until `done` holds; the seconds it took, or a negative value after `limit`.
    float Until(const std::function<bool()>& done, float limit) {
        for (int i = 1; i <= static_cast<int>(limit / 0.02f); ++i) {
            world.Step(0.02f);
            if (done()) return static_cast<float>(i) * 0.02f;
        }
        return -1;
    }
};

}  // namespace eng::test
