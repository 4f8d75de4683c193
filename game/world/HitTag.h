#pragma once
// Whether what a cast or a collision met belongs to something tagged `tag`: the collider's
// own object or the object of the body it is part of. A truck or a car is tagged on its
// root, where its body is, while its colliders sit on untagged parts.
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"

#include <initializer_list>
#include <string_view>

inline bool CarriesTag(const eng::Object* collider, const eng::RigidBody* body, std::string_view tag) {
    if (collider && collider->CompareTag(tag)) return true;
    return body && body->object() && body->object()->CompareTag(tag);
}

inline bool CarriesAnyTag(const eng::Object* collider, const eng::RigidBody* body,
                          std::initializer_list<std::string_view> tags) {
    for (std::string_view t : tags)
        if (CarriesTag(collider, body, t)) return true;
    return false;
}

inline bool HitCarriesTag(const eng::RaycastHit& hit, std::string_view tag) {
    return CarriesTag(hit.object(), hit.rigidBody(), tag);
}
