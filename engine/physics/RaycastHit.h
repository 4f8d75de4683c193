#pragma once
// The first thing a ray or line cast met, and what a cast may skip.
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <string>

namespace eng {

class Collider;
class Object;
class RigidBody;

struct QueryFilter {
    uint32_t layerMask = ~0u;          // bit n lets colliders on layer n be hit
    bool ignoreTriggers = false;
    const RigidBody* ignoreBody = nullptr;  // skips this body's colliders (a car's own ray)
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
