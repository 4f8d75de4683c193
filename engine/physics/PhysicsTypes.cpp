/*
 * Binds content field names to the members of the body and collider components. Each
 * RegisterComponent call passes a lambda that fills a TypeBuilder for its type, and the four
 * collider types share one helper for the fields they inherit from Collider. The members are named
 * directly, without going through setters.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <type_traits>

namespace eng {

// Fields are read when a component enters the simulation; at run time the setters apply
// changes.
void RegisterPhysicsTypes() {
    RegisterComponent<RigidBody>("RigidBody", [](TypeBuilder<RigidBody>& f) {
        f.Field("mass", &RigidBody::mass_);
        f.Field("isKinematic", &RigidBody::isKinematic_);
        f.Field("useGravity", &RigidBody::useGravity_);
        f.Field("drag", &RigidBody::drag_);
        f.Field("angularDrag", &RigidBody::angularDrag_);
        // Used only while autoCenterOfMass is false; otherwise RebuildBody takes the
        // volume-weighted mean of the parts.
        f.Field("centerOfMass", &RigidBody::centerOfMass_);
        f.Field("autoCenterOfMass", &RigidBody::autoCenterOfMass_);
        f.Field("freezePositionX", &RigidBody::freezePositionX_);
        f.Field("freezePositionY", &RigidBody::freezePositionY_);
        f.Field("freezePositionZ", &RigidBody::freezePositionZ_);
        f.Field("freezeRotationX", &RigidBody::freezeRotationX_);
        f.Field("freezeRotationY", &RigidBody::freezeRotationY_);
        f.Field("freezeRotationZ", &RigidBody::freezeRotationZ_);
        // RebuildBody uses this one value as both the linear and the angular sleeping threshold.
        f.Field("sleepThreshold", &RigidBody::sleepThreshold_);
    });
    // `kind` is a null pointer that is never read; only its type matters, naming the collider
    // class T.
    auto common = [](auto& f, auto* kind) {
        using T = std::remove_pointer_t<decltype(kind)>;
        // `&Collider::isTrigger_` has the type `bool Collider::*`, so the cast makes it a member
        // pointer of T, the class being registered.
        f.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger_));
        f.Field("center", static_cast<Vec3 T::*>(&Collider::center_));
        f.Field("friction", static_cast<float T::*>(&Collider::friction_));
        f.Field("bounciness", static_cast<float T::*>(&Collider::bounciness_));
        // Any integer is accepted; the layer test for casts keeps the low five bits, so 33 counts
        // as layer 1.
        f.Field("layer", static_cast<int32_t T::*>(&Collider::layer_));
    };
    RegisterComponent<BoxCollider>("BoxCollider", [&](TypeBuilder<BoxCollider>& f) {
        common(f, static_cast<BoxCollider*>(nullptr));
        f.Field("size", &BoxCollider::size_);
    });
    RegisterComponent<SphereCollider>("SphereCollider", [&](TypeBuilder<SphereCollider>& f) {
        common(f, static_cast<SphereCollider*>(nullptr));
        f.Field("radius", &SphereCollider::radius_);
    });
    RegisterComponent<CapsuleCollider>("CapsuleCollider", [&](TypeBuilder<CapsuleCollider>& f) {
        common(f, static_cast<CapsuleCollider*>(nullptr));
        f.Field("radius", &CapsuleCollider::radius_);
        f.Field("height", &CapsuleCollider::height_);
        f.Field("direction", &CapsuleCollider::direction_);
    });
    RegisterComponent<MeshCollider>("MeshCollider", [&](TypeBuilder<MeshCollider>& f) {
        common(f, static_cast<MeshCollider*>(nullptr));
        f.Field("vertices", &MeshCollider::vertices_);
        // Not checked here: MeshCollider::BuildShape rejects counts that are not multiples of
        // three and indices out of range.
        f.Field("indices", &MeshCollider::indices_);
    });
}

}  // namespace eng
