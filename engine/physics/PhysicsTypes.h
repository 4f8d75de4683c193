#pragma once

namespace eng {

// Registers RigidBody, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider with
// their field tables, so content files can author them. Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace eng
