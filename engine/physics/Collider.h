#pragma once
// Base of the collider components. A collider belongs to the nearest enabled RigidBody on
// its object or above it, and is compounded into that body; without one it is static.
// Triggers report overlaps instead of colliding. The shape is built from the fields when
// the collider enters the simulation, with its object's scale at that moment; change the
// fields at run time through the setters, which rebuild it before the next step.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <optional>

class btCollisionObject;
class btCollisionShape;

namespace eng {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape in the object's local coordinates.
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& c);
    // The physics material; two touching colliders use the mean of their values.
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);
    // 0..31; casts pick layers with QueryFilter::layerMask.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    // The body this collider is part of; null while static or outside the simulation.
    RigidBody* attachedRigidBody() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPrepare() override;  // builds the shape ahead

protected:
    // The shape in the collider's own frame, `scale` applied, `center` not; it may be shared
    // with other colliders (it is never changed once built).
    virtual std::shared_ptr<btCollisionShape> BuildShape(const Vec3& scale) = 0;
    // Volume of that shape; a body's mass is spread over its colliders by volume.
    virtual float Volume(const Vec3& scale) const = 0;
    // Triangle meshes collide only as static or kinematic parts.
    virtual bool concave() const { return false; }
    // The fields the shape is built from. A collider that leaves the simulation keeps its
    // shape (a pooled copy comes back without rebuilding it) unless this is empty; it is
    // rebuilt on return if these or the scale changed meanwhile.
    virtual std::optional<glm::vec4> ShapeFields() const { return std::nullopt; }
    // Called by setters of fields that shape the collider.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend void RegisterPhysicsTypes();

    bool isTrigger_ = false;
    Vec3 center_{0};
    float friction_ = 0.6f;
    float bounciness_ = 0;
    int32_t layer_ = 0;

    // Simulation state, kept by PhysicsWorld.
    PhysicsWorld* physics_ = nullptr;
    RigidBody* body_ = nullptr;
    std::shared_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> standalone_;  // static colliders and triggers
    uint32_t serial_ = 0;   // registration order; orders reports deterministically
    int32_t slot_ = -1;     // index in PhysicsWorld's collider list
    uint64_t syncedVersion_ = 0;
    Vec3 builtScale_{1};
    glm::vec4 builtFields_{0};
    bool shapeDirty_ = true;
    bool ownerDirty_ = true;
    bool inWorld_ = false;
};

}  // namespace eng
