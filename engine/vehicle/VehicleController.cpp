#include "engine/vehicle/VehicleController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/DriveValues.h"

#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kMsToKmh = 3.6f;
// Gauss-Seidel passes over the tyres; four wheels on one body settle in a few.
constexpr int kTyreIterations = 6;
constexpr float kRollingResistance = 0.015f;  // share of the load
constexpr float kEngineBraking = 0.6f;        // m/s^2 with the pedal off
constexpr float kReverseBelow = 2;   // km/h under which the brake pedal selects reverse
constexpr float kTopSpeedFade = 4;   // km/h under the top speed where the drive fades out
constexpr float kLimiterBrake = 3;   // m/s^2 of braking once 5 km/h over the top speed
constexpr float kPedalDeadZone = 0.05f;
constexpr float kSlideSpeed = 2;     // m/s at which a locked tyre has lost its extra grip

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 ToVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The inverse of the body's effective mass for an impulse along `dir` at `arm` from its
// centre of mass: the velocity change there per unit impulse.
btScalar InverseMassAt(const btRigidBody& b, const btVector3& arm, const btVector3& dir) {
    const btVector3 a = arm.cross(dir);
    return b.getInvMass() + a.dot(b.getInvInertiaTensorWorld() * a);
}

bool IsCargo(const Collision& c) {
    return (c.object && c.object->CompareTag("Cargo")) || (c.rigidBody && c.rigidBody->object()->CompareTag("Cargo"));
}

}  // namespace

// What one wheel found and works with in a substep; only its spin carries over.
struct VehicleController::Contact {
    bool grounded = false;
    bool bottomed = false;  // the spring is at the end of its travel
    btVector3 normal{0, 1, 0};
    btVector3 arm{0, 0, 0};  // from the centre of mass
    btScalar normalImpulse = 0;
    // The tyre: its axes on the ground, inverse effective masses along them, the impulse
    // budget (grip), the drive and the most the brakes may take, and what it applied.
    btVector3 along{0, 0, 1};
    btVector3 side{1, 0, 0};
    btScalar kAlong = 0, kSide = 0;
    btScalar grip = 0, drive = 0, brakeCap = 0;
    btScalar applied = 0, brake = 0, sideImpulse = 0;
    float spinRate = 0;  // rad/s
};

class VehicleController::Action final : public btActionInterface {
public:
    explicit Action(VehicleController& owner) : owner_(owner) {}
    // After Bullet's substep k the wheels act for substep k + 1; the first substep's share
    // came from OnFixedUpdate, before the step, and the last substep has none to give.
    void updateAction(btCollisionWorld*, btScalar step) override {
        if (owner_.substepsLeft_ > 1) owner_.Simulate(static_cast<float>(step));
        owner_.substepsLeft_ = std::max(0, owner_.substepsLeft_ - 1);
    }
    void debugDraw(btIDebugDraw*) override {}

private:
    VehicleController& owner_;
};

VehicleController::VehicleController() : action_(std::make_unique<Action>(*this)) {
    wheels = {
        {.position = {-0.8f, 0, 1.6f}, .steer = true},
        {.position = {0.8f, 0, 1.6f}, .steer = true},
        {.position = {-0.8f, 0, -1.5f}, .handbrake = true},
        {.position = {0.8f, 0, -1.5f}, .handbrake = true},
    };
}

VehicleController::~VehicleController() { Detach(); }

// ---------------------------------------------------------------- lifetime

void VehicleController::OnEnable() {
    rigid_ = GetComponent<RigidBody>();
    Attach();
}

void VehicleController::OnDisable() { Detach(); }

void VehicleController::OnStart() {
    if (!Rigid()) LogError("VehicleController on \"" + object()->Path() + "\": the object has no RigidBody to drive");
    if (gearRatios.empty() || std::any_of(gearRatios.begin(), gearRatios.end(), [](float r) { return !(r > 0); }))
        LogError("VehicleController on \"" + object()->Path() + "\": gearRatios needs at least one gear, every ratio above 0");
    state_.resize(wheels.size());
    contacts_.resize(wheels.size());
}

void VehicleController::Attach() {
    PhysicsWorld* p = PhysicsWorld::Of(world());
    if (!p || p == physics_) return;
    physics_ = p;
    p->AddAction(action_.get());
}

void VehicleController::Detach() {
    // A physics world destroyed before us took our action with it.
    if (physics_ && object() && PhysicsWorld::Of(world()) == physics_) physics_->RemoveAction(action_.get());
    physics_ = nullptr;
}

RigidBody* VehicleController::Rigid() const {
    if (RigidBody* r = rigid_.get()) return r;
    return object() ? GetComponent<RigidBody>() : nullptr;
}

// ---------------------------------------------------------------- every step

void VehicleController::OnFixedUpdate() {
    // Only one physics world per World: a different one means ours is gone.
    if (PhysicsWorld::Of(world()) != physics_) {
        physics_ = nullptr;
        Attach();
    }
    RigidBody* body = Rigid();
    if (!body) return;
    rigid_ = body;
    if (state_.size() != wheels.size()) {
        state_.resize(wheels.size());
        contacts_.resize(wheels.size());
    }
    PairAxles();
    scale_ = transform().lossyScale();
    ShiftCenterOfMass();
    GatherInput();
    const float speed = Speed();
    ChooseDirection(speed);
    Steer();
    if (input_.throttle > kPedalDeadZone || input_.brake > kPedalDeadZone || input_.handbrake > kPedalDeadZone ||
        std::abs(input_.steer) > kPedalDeadZone)
        body->WakeUp();
    // The wheels act at the start of each substep, so that between steps the body moves
    // with its true velocity (and may sleep when parked).
    substepsLeft_ = 0;
    if (!physics_) return;
    substepsLeft_ = physics_->substeps();
    // Moved by code, the body takes its new pose only when the step begins: the wheels
    // would feel the ground at the old place, so they sit this substep out.
    if (BodyAtObject()) Simulate(world().time().fixedDeltaTime / static_cast<float>(substepsLeft_));
}

bool VehicleController::BodyAtObject() const {
    const btRigidBody& rb = *rigid_->btBody();
    if (!rb.isInWorld()) return false;
    const btTransform& x = rb.getWorldTransform();
    const Quat rotation(x.getRotation().w(), x.getRotation().x(), x.getRotation().y(), x.getRotation().z());
    const Vec3 origin = ToVec3(x.getOrigin()) - rotation * (scale_ * rigid_->centerOfMass());
    const Transform& t = transform();
    return glm::distance(origin, t.position()) < 0.01f && std::abs(glm::dot(rotation, t.rotation())) > 0.9999f;
}

void VehicleController::SetInput(float x, float y, float h) { direct_ = {x, y, h}; }

void VehicleController::GatherInput() {
    Vec3 v(0);
    if (inputSource == VehicleInputSource::Shared)
        v = {DriveValues::x, DriveValues::y, DriveValues::h};
    else if (inputSource == VehicleInputSource::Direct)
        v = direct_;
    const float y = math::Clamp(v.y, -1, 1);
    input_.steer = math::Clamp(v.x, -1, 1);
    input_.throttle = y;
    input_.brake = y <= 0 ? std::min(1.0f, -y) : 0.0f;
    input_.handbrake = math::Clamp01(v.z);
}

void VehicleController::ChooseDirection(float speed) {
    const bool braking = input_.brake > kPedalDeadZone;
    const bool accelerating = input_.throttle > kPedalDeadZone;
    if (!reversing_ && braking && !accelerating && speed < kReverseBelow)
        reversing_ = true;
    else if (reversing_ && accelerating && !braking && speed > -kReverseBelow)
        reversing_ = false;
}

float VehicleController::Speed() const {
    const RigidBody* b = Rigid();
    return b ? glm::dot(b->velocity(), transform().forward()) * kMsToKmh : 0.0f;
}

float VehicleController::SteerLimit() const {
    const float t = highSpeedSteerAngleAtSpeed > 0 ? std::abs(Speed()) / highSpeedSteerAngleAtSpeed : 1.0f;
    return math::Lerp(lowSpeedSteerAngle, highSpeedSteerAngle, t);
}

float VehicleController::Wheelbase() const {
    float front = 0, rear = 0;
    int nFront = 0, nRear = 0;
    for (const VehicleWheel& w : wheels) {
        (w.steer ? front : rear) += w.position.z;
        ++(w.steer ? nFront : nRear);
    }
    if (nFront == 0 || nRear == 0) return 0;
    return std::abs(front / static_cast<float>(nFront) - rear / static_cast<float>(nRear)) * scale_.z;
}

void VehicleController::Steer() {
    const float centre = input_.steer * SteerLimit();  // the angle of one wheel on the centre line
    const float wheelbase = Wheelbase();
    const float turn = centre < 0 ? -1.0f : 1.0f;
    for (size_t i = 0; i < wheels.size(); ++i) {
        float angle = 0;
        if (wheels[i].steer) {
            angle = centre;
            // Ackermann: the inner wheel turns further, so neither tyre scrubs.
            if (wheelbase > 0 && std::abs(centre) > 0.01f) {
                const float radius = wheelbase / std::tan(std::abs(centre) * math::kDeg2Rad);
                const float inside = wheels[i].position.x * scale_.x * turn;
                angle = turn * std::atan(wheelbase / std::max(radius - inside, 0.1f * wheelbase)) * math::kRad2Deg;
            }
        }
        state_[i].steerAngle = angle;
    }
}

void VehicleController::PairAxles() {
    axlePartner_.assign(wheels.size(), -1);
    for (size_t i = 0; i < wheels.size(); ++i) {
        const Vec3& a = wheels[i].position;
        for (size_t j = 0; j < wheels.size(); ++j) {
            const Vec3& b = wheels[j].position;
            if (i != j && a.x * b.x < 0 && std::abs(a.z - b.z) < 0.2f) axlePartner_[i] = static_cast<int>(j);
        }
    }
}

void VehicleController::ShiftCenterOfMass() {
    if (comShifted_) return;
    RigidBody* body = Rigid();
    // The body's own centre (from its colliders) is known once it is in the simulation.
    if (!body->btBody()->isInWorld()) return;
    comShifted_ = true;
    if (centerOfMassShift != Vec3(0)) body->SetCenterOfMass(body->centerOfMass() + centerOfMassShift);
}

// ---------------------------------------------------------------- the wheels, every substep

float VehicleController::DriveTorque(float forwardSpeed, float drivenSpin) {
    const float pedal = reversing_ ? input_.brake : std::max(0.0f, input_.throttle);
    const EngineSettings s{engineTorque, minEngineRPM, maxEngineRPM, gearRatios, reverseGearRatio, finalDriveRatio};
    const float torque = gearbox_.WheelTorque(s, drivenSpin, pedal, reversing_);
    const float top = reversing_ ? maxReverseSpeed : maxSpeed;
    const float speedInGear = (reversing_ ? -forwardSpeed : forwardSpeed) * kMsToKmh;
    const float fade = math::Clamp01((top - speedInGear) / kTopSpeedFade);
    return (reversing_ ? -torque : torque) * fade;
}

void VehicleController::Simulate(float h) {
    RigidBody* body = rigid_.get();
    if (!body || body->isKinematic() || !physics_ || state_.size() != wheels.size()) return;
    btRigidBody& rb = *body->btBody();
    if (!rb.isInWorld() || rb.getInvMass() == 0 || !rb.isActive()) return;

    const btTransform& frame = rb.getWorldTransform();  // at the centre of mass
    const btMatrix3x3& basis = frame.getBasis();
    const btVector3 up = basis.getColumn(1);
    const btVector3 forward = basis.getColumn(2);
    const btVector3 com = frame.getOrigin();
    const Vec3 comLocal = scale_ * body->centerOfMass();
    const float mass = 1.0f / rb.getInvMass();
    const float rest = std::max(0.0f, suspensionRestLength);
    const float travel = math::Clamp(suspensionTravel, 0, rest);
    // Gravity joins the velocity in this substep after the wheels act; the tyres hold
    // against it in advance, so a truck standing on a slope does not creep.
    const btVector3 gravityStep = rb.getGravity() * h;

    // Springs: a ray down each one, then the push where it touches.
    QueryFilter filter;
    filter.ignoreTriggers = true;
    filter.ignoreBody = body;
    const size_t n = wheels.size();
    int grounded = 0;
    for (size_t i = 0; i < n; ++i) {
        const VehicleWheel& w = wheels[i];
        Contact& c = contacts_[i];
        WheelState& s = state_[i];
        const Vec3 anchorLocal = scale_ * w.position + Vec3(0, rest, 0) - comLocal;
        const btVector3 anchor = com + basis * ToBt(anchorLocal);
        RaycastHit hit;
        c.grounded = physics_->Raycast(ToVec3(anchor), ToVec3(-up), rest + w.radius, hit, filter);
        s.grounded = c.grounded;
        if (!c.grounded) {
            s.compression = 0;
            s.load = 0;
            s.sideSlip = 0;
            s.sliding = false;
            s.ground.reset();
            c.normalImpulse = 0;
            continue;
        }
        ++grounded;
        const float length = hit.distance - w.radius;
        s.compression = math::Clamp(rest - length, 0, travel);
        c.bottomed = length < rest - travel;
        c.normal = ToBt(hit.normal);
        c.arm = ToBt(hit.point) - com;
        s.contactPoint = hit.point;
        s.contactNormal = hit.normal;
        s.ground = hit.collider;
    }
    for (size_t i = 0; i < n; ++i) {
        Contact& c = contacts_[i];
        if (!c.grounded) continue;
        const btScalar closing = -rb.getVelocityInLocalPoint(c.arm).dot(c.normal);
        float force = suspensionStiffness * state_[i].compression + suspensionDamping * closing;
        if (const int j = axlePartner_[i]; j >= 0)
            force += antiRollStiffness * (state_[i].compression - state_[static_cast<size_t>(j)].compression);
        force = std::max(0.0f, force);
        btScalar impulse = force * h;
        // At the end of its travel the spring is solid: stop the closing outright.
        if (c.bottomed && closing > 0) impulse += closing / InverseMassAt(rb, c.arm, c.normal);
        rb.applyImpulse(c.normal * impulse, c.arm);
        c.normalImpulse = impulse;
        state_[i].load = impulse / h;
    }

    // Drive and brakes as impulses at the tyres.
    const float forwardSpeed = rb.getLinearVelocity().dot(forward);
    int driven = 0;
    float drivenRadius = 0;
    for (const VehicleWheel& w : wheels)
        if (w.drive) {
            ++driven;
            drivenRadius += w.radius;
        }
    drivenRadius = driven ? drivenRadius / static_cast<float>(driven) : 0.4f;
    const float wheelTorque = DriveTorque(forwardSpeed, forwardSpeed / drivenRadius);
    const float drivePedal = reversing_ ? input_.brake : std::max(0.0f, input_.throttle);
    const float footBrake = reversing_ ? std::max(0.0f, input_.throttle) : input_.brake;
    const float top = reversing_ ? maxReverseSpeed : maxSpeed;
    const float over = (reversing_ ? -forwardSpeed : forwardSpeed) * kMsToKmh - top;
    const float limiter = over > 0 && grounded ? mass * kLimiterBrake * math::Clamp01(over / 5) / static_cast<float>(grounded) : 0.0f;
    const float engineBraking = drivePedal < kPedalDeadZone && driven ? mass * kEngineBraking / static_cast<float>(driven) : 0.0f;

    for (size_t i = 0; i < n; ++i) {
        Contact& t = contacts_[i];
        if (!t.grounded) continue;
        const VehicleWheel& w = wheels[i];
        const btVector3 heading = quatRotate(btQuaternion(up, state_[i].steerAngle * math::kDeg2Rad), forward);
        t.along = heading - t.normal * heading.dot(t.normal);
        if (t.along.length2() < 1e-8f) t.along = forward;
        t.along.normalize();
        t.side = t.normal.cross(t.along).normalized();
        t.kAlong = InverseMassAt(rb, t.arm, t.along);
        t.kSide = InverseMassAt(rb, t.arm, t.side);
        // A locked tyre grips less once it slides; standing still, the handbrake holds.
        float grip = 1;
        if (w.handbrake) {
            const btVector3 slip = rb.getVelocityInLocalPoint(t.arm) + gravityStep;
            const float sliding = math::Clamp01((slip - t.normal * slip.dot(t.normal)).length() / kSlideSpeed);
            grip = math::Lerp(1, handbrakeGrip, input_.handbrake * sliding);
        }
        t.grip = std::max(0.0f, tyreFriction * grip) * t.normalImpulse;
        const float radius = std::max(w.radius, 0.05f);
        t.drive = w.drive ? wheelTorque / static_cast<float>(driven) / radius * h : 0.0f;
        float cap = footBrake * brakeTorque / radius * h;
        if (w.handbrake) cap += input_.handbrake * handbrakeTorque / radius * h;
        cap += kRollingResistance * t.normalImpulse + (w.drive ? engineBraking * h : 0.0f) + limiter * h;
        t.brakeCap = std::max(0.0f, cap);
        t.applied = t.brake = t.sideImpulse = 0;
    }
    for (int it = 0; it < kTyreIterations; ++it) {
        for (size_t i = 0; i < n; ++i) {
            Contact& t = contacts_[i];
            if (!t.grounded) continue;
            const btVector3 at = rb.getVelocityInLocalPoint(t.arm) + gravityStep;
            const btScalar brake = std::clamp(t.brake - at.dot(t.along) / t.kAlong, -t.brakeCap, t.brakeCap);
            btScalar along = t.drive + brake;
            btScalar side = t.sideImpulse - at.dot(t.side) / t.kSide;
            // A tyre asked for more than its grip slides, and its friction then opposes
            // the way it is asked to go: a locked wheel still holds a little sideways.
            const btScalar asked = std::sqrt(along * along + side * side);
            if (asked > t.grip) {
                const btScalar k = asked > 0 ? t.grip / asked : 0;
                along *= k;
                side *= k;
            }
            rb.applyImpulse(t.along * (along - t.applied) + t.side * (side - t.sideImpulse), t.arm);
            t.applied = along;
            t.brake = along - t.drive;
            t.sideImpulse = side;
        }
    }

    const btVector3 v = rb.getLinearVelocity();
    rb.applyCentralImpulse(-v * v.length() * airResistance * h);

    for (size_t i = 0; i < n; ++i) {
        Contact& c = contacts_[i];
        WheelState& s = state_[i];
        const VehicleWheel& w = wheels[i];
        if (c.grounded) {
            const btVector3 at = rb.getVelocityInLocalPoint(c.arm) + gravityStep;
            s.sideSlip = at.dot(c.side);
            const btScalar used = std::sqrt(c.applied * c.applied + c.sideImpulse * c.sideImpulse);
            s.sliding = c.grip > 0 && used >= 0.999f * c.grip;
            const bool locked = w.handbrake && input_.handbrake > 0.5f;
            c.spinRate = locked ? 0.0f : at.dot(c.along) / std::max(w.radius, 0.05f);
        } else {
            c.spinRate *= 0.99f;  // a wheel in the air slowly runs down
        }
        s.spinAngle = math::Repeat360(s.spinAngle + c.spinRate * h * math::kRad2Deg);
    }
}

// ---------------------------------------------------------------- wheel poses and hits

Vec3 VehicleController::WheelPosition(int i) const {
    const size_t k = static_cast<size_t>(i);
    const float compression = k < state_.size() ? state_[k].compression : 0.0f;
    const Transform& t = transform();
    return t.position() + t.rotation() * (t.lossyScale() * wheels.at(k).position + Vec3(0, compression, 0));
}

Quat VehicleController::WheelRotation(int i) const {
    const size_t k = static_cast<size_t>(i);
    if (k >= state_.size()) return transform().rotation();
    const WheelState& s = state_[k];
    return transform().rotation() * math::AngleAxis(s.steerAngle, math::kUp) * math::AngleAxis(s.spinAngle, math::kRight);
}

void VehicleController::OnUpdate() {
    for (size_t i = 0; i < wheels.size(); ++i)
        if (Object* m = wheels[i].model.get())
            m->transform().SetPositionAndRotation(WheelPosition(static_cast<int>(i)), WheelRotation(static_cast<int>(i)));
}

void VehicleController::OnCollisionEnter(const Collision& c) {
    if (!listener_ || c.contactCount < 1 || IsCargo(c)) return;
    const float speed = glm::length(c.relativeVelocity);
    if (speed < minimumCollisionForce) return;
    // Two chassis colliders meeting the same thing in one step are one hit.
    const Object* other = c.rigidBody ? c.rigidBody->object() : c.object;
    const double step = world().time().fixedTime;
    if (step != hitStep_) {
        hitStep_ = step;
        hitObjects_.clear();
    }
    if (std::find(hitObjects_.begin(), hitObjects_.end(), other->handleId()) != hitObjects_.end()) return;
    hitObjects_.push_back(other->handleId());
    listener_(speed, c);
}

}  // namespace eng
