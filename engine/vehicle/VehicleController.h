#pragma once
// A car or truck on raycast wheels. It drives the RigidBody on its object, whose child
// colliders are the chassis and whose mass and centre of mass it takes as they are (plus
// `centerOfMassShift`, applied once when it first drives).
//
// At the start of every physics substep (from OnFixedUpdate for the first, from a Bullet
// action after each one for the next) each wheel casts a ray down its spring; the springs
// push the body up where they touch, and the tyres then take out sideways sliding and pass
// on drive and brakes, all within one grip budget per tyre (tyreFriction x load). The
// engine turns through an automatic gearbox; holding the brake below ~2 km/h selects
// reverse, holding the throttle selects the forward gears again.
//
// The tunables below are read on every step, so changes take effect at once.
// Units: metres, kilograms, newtons, seconds; speeds in km/h; angles in degrees.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/vehicle/Gearbox.h"
#include "engine/vehicle/VehicleWheel.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng {

struct Collision;
class PhysicsWorld;
class RigidBody;

enum class VehicleInputSource {
    Shared,  // DriveValues::x, y, h (the player's controls, or the autopilot)
    None,    // no driver: no throttle, no brakes
    Direct,  // SetInput on this controller (traffic, tests)
};

// The driver's input as the controller gathered it for the current step.
struct DriverInput {
    float steer = 0;      // -1 .. 1
    float throttle = 0;   // the y value as given; only its positive part drives
    float brake = 0;      // 0 .. 1
    float handbrake = 0;  // 0 .. 1
};

class VehicleController : public Component {
public:
    VehicleController();  // four wheels of a mid-size pickup, all driven
    ~VehicleController() override;

    // ---- tunables
    VehicleInputSource inputSource = VehicleInputSource::Shared;
    float engineTorque = 400;
    float maxEngineRPM = 5500;
    float minEngineRPM = 900;
    std::vector<float> gearRatios{2.9f, 1.9f, 1.35f, 1.0f, 0.8f};
    float reverseGearRatio = 2.9f;
    float finalDriveRatio = 3.0f;
    float maxSpeed = 140;
    float maxReverseSpeed = 25;
    float lowSpeedSteerAngle = 38;
    float highSpeedSteerAngle = 12;
    float highSpeedSteerAngleAtSpeed = 100;  // km/h where the high-speed angle is reached
    float brakeTorque = 2500;        // N·m on each wheel
    float handbrakeTorque = 5000;    // N·m on each handbrake wheel
    float handbrakeGrip = 0.35f;     // share of grip a handbrake wheel keeps while it slides
    float tyreFriction = 1.0f;
    float suspensionRestLength = 0.35f;
    float suspensionTravel = 0.25f;  // how far the spring may compress from rest
    float suspensionStiffness = 55000;  // N/m per wheel
    float suspensionDamping = 4500;     // N·s/m per wheel
    float antiRollStiffness = 15000;    // N/m between the two wheels of an axle
    Vec3 centerOfMassShift{0, -0.5f, 0};  // local; a low centre keeps a pickup on its wheels
    float airResistance = 0.8f;          // N per (m/s)^2
    float minimumCollisionForce = 3;     // m/s of relative speed a hit needs to be reported
    std::vector<VehicleWheel> wheels;

    // ---- driving
    // The Direct source's values, with the meaning of DriveValues::x, y, h.
    void SetInput(float x, float y, float h);
    const DriverInput& input() const { return input_; }

    // Speed along the vehicle's forward axis in km/h; negative while rolling backwards.
    float Speed() const;
    RigidBody* Rigid() const;
    int gear() const { return gearbox_.gear(); }
    float engineRPM() const { return gearbox_.rpm(); }
    bool reversing() const { return reversing_; }
    // The steering lock at the present speed, in degrees.
    float SteerLimit() const;
    // Distance between the steered and the other wheels' axles.
    float Wheelbase() const;

    // ---- wheels (in the order of `wheels`)
    int wheelCount() const { return static_cast<int>(state_.size()); }
    const WheelState& wheelState(int i) const { return state_.at(static_cast<size_t>(i)); }
    // World pose of a wheel for the renderer; the wheel models are placed there every frame.
    Vec3 WheelPosition(int i) const;
    Quat WheelRotation(int i) const;

    // ---- hits
    // Called for every collision with at least one contact point, a relative speed of at
    // least minimumCollisionForce and another object not tagged "Cargo"; one call per
    // other object and step, however many chassis colliders touched it.
    using CollisionListener = std::function<void(float relativeSpeed, const Collision& collision)>;
    void SetCollisionListener(CollisionListener listener) { listener_ = std::move(listener); }

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnCollisionEnter(const Collision& c) override;

private:
    class Action;
    struct Contact;

    void Attach();
    void Detach();
    void GatherInput();
    void ChooseDirection(float speed);
    void Steer();
    void ShiftCenterOfMass();
    bool BodyAtObject() const;  // no teleport is waiting for the next step
    void PairAxles();
    // The wheels' share of one physics substep of `h` seconds, applied at its start.
    void Simulate(float h);
    // Signed torque at the driven wheels together, in N·m.
    float DriveTorque(float forwardSpeed, float drivenSpin);

    std::unique_ptr<Action> action_;
    PhysicsWorld* physics_ = nullptr;
    Ref<RigidBody> rigid_;
    DriverInput input_;
    Vec3 direct_{0};  // x, y, h for the Direct source
    Gearbox gearbox_;
    bool reversing_ = false;
    int substepsLeft_ = 0;  // of the current physics step
    bool comShifted_ = false;
    Vec3 scale_{1};
    std::vector<WheelState> state_;
    std::vector<int> axlePartner_;  // the wheel across the axle, or -1
    std::vector<Contact> contacts_;  // per wheel, reused every substep
    CollisionListener listener_;
    double hitStep_ = -1;  // fixed time of the step whose hits are in hitObjects_
    std::vector<HandleId> hitObjects_;
};

}  // namespace eng
