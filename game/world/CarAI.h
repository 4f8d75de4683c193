#pragma once
// A traffic car. It drives round a waypoint loop by setting its own pose every frame
// (turning smoothly towards the waypoint it heads for), looks 5 m ahead four times a
// second and stops for cars, trailers and the player's truck there, waits a random
// 10-20 s after the truck hits it and honks once 1.5 s after the hit, shows its lights
// at night and sets its roll back to level once a second.
//
// With `garageAi` it is scenery for the menu and garage: it starts on its own when
// enabled, ignores collisions, keeps its authored lights and is never taken away.
//
// Timers: "CheckF" (at once, every 0.25 s, from each enable) and "FixRotation" (1 s
// after Start1, every 1 s). A car handed back to the pool stops both: a pooled car costs
// nothing until it is spawned again.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <vector>

namespace eng {
class RigidBody;
class WaypointCircuit;
class World;
struct Collision;
}  // namespace eng

class TrafficSpawnPoint;

class CarAI : public eng::Component {
public:
    static constexpr float kCheckPeriod = 0.25f;
    static constexpr float kRayHeight = 1;    // the forward ray starts this far above the car
    static constexpr float kRayLength = 5;
    static constexpr float kClearSpeed = 7;   // a clear ray always gives this speed
    static constexpr float kHornDelay = 1.5f;
    static constexpr float kFixPeriod = 1;
    static constexpr float kRollLimit = 5;    // degrees either way before the roll is reset

    eng::Ref<eng::Object> wp;                 // the waypoint loop's object
    eng::Transform* myTransform = nullptr;
    eng::Ref<eng::Object> target;             // the waypoint headed for; empty: not on a loop
    int32_t cWP = 0;
    int32_t wpCount = 0;
    float rotationSpeed = 1.7f;
    float moveSpeed = 5;
    float wheelRotationSpeed = 0.5f;
    float maxDistance = 3;
    bool moveForwardAI = true;
    bool startStopAI = false;
    eng::Ref<eng::WaypointCircuit> waypointCircuit;
    eng::Ref<TrafficSpawnPoint> carSpawnerScript;
    std::vector<eng::Ref<eng::Object>> cWheels;
    float r = 0;          // wheel turns, kept in [0, 1)
    eng::RaycastHit ad;   // the last forward ray's hit
    float _speed = 0;
    eng::Ref<eng::Object> lightsGo;
    bool garageAi = false;
    eng::Ref<eng::AudioSource> aSource;
    bool horn = false;

    // Puts the car on its loop (`wp`, or the scene's first loop) at waypoint `cWP`.
    void Start1();
    void SetLights();
    void CheckF();
    void FixRotation();
    void Horn();
    // Stands still where it is, off any loop (a parking slot's car).
    void Park();

    // Every active traffic car of the world follows the night-lights flag again.
    static void SetAllLights(eng::World& world);

    void OnCreate() override;
    void OnPrepare() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnCollisionEnter(const eng::Collision& c) override;

private:
    eng::Routine StopAI();
    eng::Object* Waypoint(int32_t i) const;

    eng::RigidBody* rigid_ = nullptr;
    std::vector<eng::Quat> wheelRest_;  // the wheels' authored local rotations
};
