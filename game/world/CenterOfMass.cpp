/*
 * Applied once at start; an object without a rigid body is skipped.
 */
#include "game/world/CenterOfMass.h"

#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"

void CenterOfMass::OnStart() {
    if (auto* body = GetComponent<eng::RigidBody>()) body->SetCenterOfMass(com);
}
