#pragma once
// The first thing a ray, line or sphere cast met, and what a cast may skip.
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <string>

namespace eng {

class Collider;
class Object;
class RigidBody;

// Colliders on this layer touch nothing: only casts that ask for the layer see them (shapes
// a cast must find but no body may bump into).
constexpr int kCastOnlyLayer = 31;
// Colliders on this layer collide as any other, but follow cameras pass through them (thin
// things the renderer sees through: trunks, posts).
constexpr int kSeeThroughLayer = 30;

struct QueryFilter {
    uint32_t layerMask = ~(1u << kCastOnlyLayer);  // bit n lets colliders on layer n be hit
    bool ignoreTriggers = false;
    const RigidBody* ignoreBody = nullptr;  // skips this body's colliders (a car's own ray)
    bool staticOnly = false;                // skips every body: only the fixed world is hit
};

struct RaycastHit {
    Ref<Collider> collider;  // reads as empty once the collider is destroyed
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;

    Object* object() const;
    RigidBody* rigidBody() const;  // null for a static collider
    const std::string& tag() const;
};

}  // namespace eng
