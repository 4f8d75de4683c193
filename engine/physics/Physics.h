#pragma once
// Casts against the current world's physics (World::Current()); they find nothing when that
// world has no PhysicsWorld. Hits see colliders as of the last step, plus those enabled since.
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

namespace eng::Physics {

bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, const QueryFilter& filter = {});
bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, const QueryFilter& filter = {});
bool Linecast(const Vec3& from, const Vec3& to, RaycastHit& hit, const QueryFilter& filter = {});
bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                const QueryFilter& filter = {});

}  // namespace eng::Physics
