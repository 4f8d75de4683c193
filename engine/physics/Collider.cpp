/*
 * Ties a collider's life to PhysicsWorld: enabling registers it, disabling or destruction
 * unregisters it. While physics_ is set, shape and trigger changes are passed on at once;
 * otherwise the setters just store the value.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

namespace eng {

Collider::Collider() = default;

Collider::~Collider() {
    if (physics_) physics_->Unregister(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* p = PhysicsWorld::Of(world())) p->Register(this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Unregister(this);
}

void Collider::OnPrepare() {
    const auto fields = ShapeFields();
    // Once physics_ is set, the simulation keeps the shape state, so it is left alone here.
    if (!fields || physics_) return;  // meshes are built when they join
    // Scale and fields are recorded beside the shape so that joining later can tell whether it
    // still fits.
    builtScale_ = transform().lossyScale();
    shape_ = BuildShape(builtScale_);
    builtFields_ = *fields;
    shapeDirty_ = false;
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (physics_) physics_->ColliderKindChanged(this);
}

void Collider::SetCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::SetFriction(float f) { friction_ = std::max(0.0f, f); }
void Collider::SetBounciness(float b) { bounciness_ = math::Clamp01(b); }

void Collider::SetLayer(int layer) {
    // A rejected layer leaves the previous one in force.
    if (layer < 0 || layer > 31) {
        LogError("Collider on \"" + object()->Path() + "\": layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    layer_ = layer;
}

void Collider::ShapeChanged() {
    if (physics_) physics_->ColliderShapeChanged(this);
}

}  // namespace eng
