#pragma once
// A simulated body. Its colliders are the colliders on its object and below it (down to
// another body). Dynamic bodies write their world pose back to the object after every step;
// kinematic ones follow the object; moving a dynamic body's object from code teleports it.
// Units: metres, seconds, kilograms; angular velocity in radians per second.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btCompoundShape;
class btEmptyShape;
class btRigidBody;

namespace eng {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, over the whole step
    Impulse,         // newton-seconds, at once
    Acceleration,    // m/s^2 whatever the mass, over the whole step
    VelocityChange,  // m/s whatever the mass, at once
};

// Axis locks in world axes.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = 7 << 0,
    FreezeRotation = 7 << 3,
    FreezeAll = 63,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(bits)) != 0;
}

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    // Velocity of a world point carried by the body.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    float mass() const { return mass_; }
    void SetMass(float m);
    // In the object's local coordinates. Until set it is the volume-weighted middle of
    // the body's colliders.
    Vec3 centerOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool k);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool g);
    // Velocity lost per second, as v' = v / (1 + drag * dt) on every step.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);

    RigidbodyConstraints constraints() const;
    // Frozen axes also lose their present velocity.
    void SetConstraints(RigidbodyConstraints c);

    // Forces and torques are world vectors unless "Relative" (the body's own axes).
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);

    // A body whose linear and angular speed stay below the threshold (m/s and rad/s) for
    // two seconds goes to sleep until something touches or moves it.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float t);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // For controllers built on Bullet (the vehicle); the pointer lives as long as this.
    btRigidBody* btBody() const { return body_.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnPrepare() override;  // room for its colliders, and in the physics world, ahead

private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsTypes();

    void ApplyMass();
    void ApplyDamping();
    void ApplyLocks();
    void ApplyGravityFlag();
    void MaskVelocities();
    void Wake();
    bool hasLocks() const;

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vec3 centerOfMass_{0};
    bool autoCenterOfMass_ = true;
    bool freezePositionX_ = false, freezePositionY_ = false, freezePositionZ_ = false;
    bool freezeRotationX_ = false, freezeRotationY_ = false, freezeRotationZ_ = false;
    float sleepThreshold_ = 0.1f;

    // Simulation state, kept by PhysicsWorld.
    std::unique_ptr<btEmptyShape> empty_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    PhysicsWorld* physics_ = nullptr;
    std::vector<Collider*> attached_;  // every collider of this body, triggers included
    std::vector<Collider*> solids_;    // the compounded ones, in child order
    bool usesCompound_ = false;
    Vec3 comOffset_{0};      // centre of mass from the object's origin, in its rotated frame
    Vec3 unitInertia_{0.1f};  // inertia per kilogram
    Vec3 preStepVelocity_{0};
    Vec3 preStepAngularVelocity_{0};
    uint64_t syncedVersion_ = 0;
    uint32_t serial_ = 0;
    int32_t slot_ = -1;
    int32_t depth_ = 0;
    bool shapeDirty_ = true;
    bool inWorld_ = false;
    // Reserved for while made ahead (PhysicsWorld::ReserveBody), until it first joins.
    bool reserved_ = false;
    int32_t reservedSolids_ = 0;
    int32_t reservedTriggers_ = 0;
};

}  // namespace eng
