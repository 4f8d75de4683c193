/*
 * Wraps one Bullet rigid body, keeping the wanted settings in its own fields and pushing them to
 * Bullet through the Apply helpers. Mass, drag, gravity and locks reach the Bullet body at once,
 * while changes to the centre of mass or the kinematic state are handed to the physics world
 * through BodyChanged if physics_ is set. Enabling registers the body and disabling unregisters
 * it. Velocity and force calls act on the Bullet body directly, respect frozen axes and wake it,
 * since Bullet does not integrate a sleeping body; kinematic bodies ignore forces.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace eng {

using bt::ToBt;
using bt::ToVec3;

namespace {
constexpr float kMinMass = 1e-4f;
}

// The body starts with an empty shape, so btBody() is valid before a collider is attached; the
// null argument means no motion state.
RigidBody::RigidBody() : empty_(std::make_unique<btEmptyShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_.get(), ToBt(unitInertia_ * mass_));
    body_ = std::make_unique<btRigidBody>(info);
}

// Leaves the physics world before the members go, as body_ and its shapes are freed right after
// this.
RigidBody::~RigidBody() {
    if (physics_) physics_->Unregister(this);
}

void RigidBody::OnEnable() {
    if (PhysicsWorld* p = PhysicsWorld::Of(world())) p->Register(this);
}

void RigidBody::OnPrepare() {
    const std::vector<Collider*> colliders = object()->GetComponentsInChildren<Collider>(true);
    // The list may include colliders under a nested body, which are not this body's, so its size
    // serves as an upper bound for both vectors.
    attached_.reserve(colliders.size());
    solids_.reserve(colliders.size());
    if (PhysicsWorld* p = PhysicsWorld::Of(world())) p->ReserveBody(this, colliders);
}

void RigidBody::OnDisable() {
    if (physics_) physics_->Unregister(this);
}

// ---------------------------------------------------------------- velocities

Vec3 RigidBody::velocity() const { return ToVec3(body_->getLinearVelocity()); }

void RigidBody::SetVelocity(const Vec3& v) {
    // The factor is 0 on a frozen axis and 1 elsewhere: with Y frozen, (3, 5, 0) becomes (3, 0,
    // 0).
    body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
    Wake();
}

Vec3 RigidBody::angularVelocity() const { return ToVec3(body_->getAngularVelocity()); }

void RigidBody::SetAngularVelocity(const Vec3& w) {
    body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
    Wake();
}

Vec3 RigidBody::GetPointVelocity(const Vec3& worldPoint) const {
    // Bullet wants the offset from the centre of mass in world axes and returns v + w x offset, so
    // a point at the centre moves at the plain velocity.
    return ToVec3(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

// ---------------------------------------------------------------- mass

void RigidBody::SetMass(float m) {
    // Written as a negated test so that NaN, which fails the comparison, is raised to the floor
    // too. Bullet reads mass 0 as immovable.
    if (!(m >= kMinMass)) {
        LogWarning("RigidBody on \"" + object()->Path() + "\": mass " + std::to_string(m) + " raised to " + std::to_string(kMinMass));
        m = kMinMass;
    }
    mass_ = m;
    ApplyMass();
    ApplyGravityFlag();
    Wake();
}

void RigidBody::ApplyMass() {
    if (isKinematic_)
        body_->setMassProps(0, btVector3(0, 0, 0));
    else
        body_->setMassProps(std::max(mass_, kMinMass), ToBt(unitInertia_ * std::max(mass_, kMinMass)));
    // setMassProps changes the local inertia only; the world tensor used for torques has to be
    // rebuilt from it.
    body_->updateInertiaTensor();
}

Vec3 RigidBody::centerOfMass() const {
    if (!autoCenterOfMass_) return centerOfMass_;
    const Vec3 s = transform().lossyScale();
    auto div = [](float a, float b) { return std::abs(b) < 1e-12f ? 0.0f : a / b; };
    // comOffset_ already has the scale in it, so dividing gives local units: 1 m at scale 2 reads
    // 0.5. An axis scaled to zero gives 0 rather than infinity.
    return {div(comOffset_.x, s.x), div(comOffset_.y, s.y), div(comOffset_.z, s.z)};
}

void RigidBody::SetCenterOfMass(const Vec3& local) {
    centerOfMass_ = local;
    autoCenterOfMass_ = false;
    if (physics_) physics_->BodyChanged(this);
}

void RigidBody::ResetCenterOfMass() {
    autoCenterOfMass_ = true;
    if (physics_) physics_->BodyChanged(this);
}

Vec3 RigidBody::worldCenterOfMass() const {
    if (inWorld_) return ToVec3(body_->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * comOffset_;
}

// ---------------------------------------------------------------- settings

void RigidBody::SetKinematic(bool k) {
    if (k == isKinematic_) return;
    isKinematic_ = k;
    if (physics_) physics_->BodyChanged(this);
}

void RigidBody::SetUseGravity(bool g) {
    useGravity_ = g;
    ApplyGravityFlag();
    Wake();
}

void RigidBody::ApplyGravityFlag() {
    int flags = body_->getFlags();
    // With this flag set, Bullet does not overwrite the body's gravity when it joins a world or
    // the world's gravity changes.
    flags = useGravity_ ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY;
    body_->setFlags(flags);
    const bool on = useGravity_ && physics_ && !isKinematic_;
    body_->setGravity(on ? ToBt(physics_->gravity()) : btVector3(0, 0, 0));
}

void RigidBody::SetDrag(float d) {
    drag_ = std::max(0.0f, d);
    ApplyDamping();
}

void RigidBody::SetAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    ApplyDamping();
}

void RigidBody::ApplyDamping() {
    // Bullet scales velocity by (1 - damping)^h on every substep h; choose damping so that
    // one substep divides it by (1 + drag * h).
    const float h = physics_ ? physics_->substepLength() : 0.02f;
    // Solves (1 - damping)^h = 1 / (1 + drag * h). Drag 1 at h = 0.02 gives 1 - 1.02^-50, about
    // 0.63, and one substep then scales speed by 0.37^0.02, about 0.98.
    auto damping = [h](float drag) { return drag <= 0 ? 0.0f : 1.0f - std::pow(1.0f + drag * h, -1.0f / h); };
    body_->setDamping(damping(drag_), damping(angularDrag_));
}

RigidbodyConstraints RigidBody::constraints() const {
    uint32_t c = 0;
    // The order must match the enum's bits: position Y and rotation X frozen set bits 1 and 3,
    // giving 10.
    const bool bits[] = {freezePositionX_, freezePositionY_, freezePositionZ_, freezeRotationX_, freezeRotationY_, freezeRotationZ_};
    for (int i = 0; i < 6; ++i)
        if (bits[i]) c |= 1u << i;
    return static_cast<RigidbodyConstraints>(c);
}

void RigidBody::SetConstraints(RigidbodyConstraints c) {
    freezePositionX_ = HasAny(c, RigidbodyConstraints::FreezePositionX);
    freezePositionY_ = HasAny(c, RigidbodyConstraints::FreezePositionY);
    freezePositionZ_ = HasAny(c, RigidbodyConstraints::FreezePositionZ);
    freezeRotationX_ = HasAny(c, RigidbodyConstraints::FreezeRotationX);
    freezeRotationY_ = HasAny(c, RigidbodyConstraints::FreezeRotationY);
    freezeRotationZ_ = HasAny(c, RigidbodyConstraints::FreezeRotationZ);
    ApplyLocks();
    Wake();
}

bool RigidBody::hasLocks() const { return constraints() != RigidbodyConstraints::None; }

void RigidBody::ApplyLocks() {
    auto free = [](bool frozen) { return frozen ? btScalar(0) : btScalar(1); };
    body_->setLinearFactor({free(freezePositionX_), free(freezePositionY_), free(freezePositionZ_)});
    body_->setAngularFactor({free(freezeRotationX_), free(freezeRotationY_), free(freezeRotationZ_)});
    // The gyroscopic term ignores the angular factor; a body with locked rotation goes without it.
    int flags = body_->getFlags();
    const bool rotationLocked = freezeRotationX_ || freezeRotationY_ || freezeRotationZ_;
    flags = rotationLocked ? flags & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY : flags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body_->setFlags(flags);
    // Comes last because it multiplies by the factors set above; earlier it would mask with the
    // old locks.
    MaskVelocities();
}

void RigidBody::MaskVelocities() {
    body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
    body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
}

void RigidBody::SetSleepThreshold(float t) {
    sleepThreshold_ = std::max(0.0f, t);
    body_->setSleepingThresholds(sleepThreshold_, sleepThreshold_);
}

bool RigidBody::IsSleeping() const { return inWorld_ && body_->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::WakeUp() { Wake(); }

void RigidBody::Sleep() {
    if (!inWorld_ || isKinematic_) return;
    // Bullet keeps a sleeping body's velocity, so without this the body would move off again on
    // waking.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::Wake() {
    if (!isKinematic_) body_->activate(true);
}

// ---------------------------------------------------------------- forces

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        // Multiplying by mass cancels Bullet's division: 3 m/s^2 on 2 kg is sent as 6 N. The force
        // modes add up until the next step; the impulse modes change the velocity now.
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(f * mass_); break;
    }
    Wake();
}

void RigidBody::AddRelativeForce(const Vec3& localForce, ForceMode mode) { AddForce(transform().rotation() * localForce, mode); }

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (isKinematic_) return;
    const btVector3 f = ToBt(force);
    const btVector3 arm = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body_->applyForce(f, arm); break;
        case ForceMode::Acceleration: body_->applyForce(f * mass_, arm); break;
        case ForceMode::Impulse: body_->applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, arm); break;
    }
    if (hasLocks()) MaskVelocities();
    Wake();
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic_) return;
    const btVector3 t = ToBt(torque);
    // The mass-independent modes scale by the world inertia tensor, R * I * R^T.
    auto inertiaTimes = [this](const btVector3& v) {
        const btMatrix3x3& r = body_->getWorldTransform().getBasis();
        // Reads from right to left: world to body axes, scale by the diagonal inertia, then back.
        // Unrotated, 0.1 per kilogram at 2 kg turns 5 rad/s^2 into 1 N m.
        return r.scaled(ToBt(unitInertia_ * mass_)) * (r.transpose() * v);
    };
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Acceleration: body_->applyTorque(inertiaTimes(t)); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body_->applyTorqueImpulse(inertiaTimes(t)); break;
    }
    if (hasLocks()) MaskVelocities();
    Wake();
}

void RigidBody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) { AddTorque(transform().rotation() * localTorque, mode); }

}  // namespace eng
