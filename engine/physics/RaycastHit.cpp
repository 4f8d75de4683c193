/*
 * Looks up a hit's object, body and tag through the collider handle, so a hit whose collider is
 * gone gives null or one shared fallback string.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace eng {

Object* RaycastHit::object() const {
    Collider* c = collider.get();
    return c ? c->object() : nullptr;
}

RigidBody* RaycastHit::rigidBody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidBody() : nullptr;
}

const std::string& RaycastHit::tag() const {
    static const std::string none;
    Object* o = object();
    return o ? o->tag() : none;
}

}  // namespace eng
