/*
 * Forwards each cast to the PhysicsWorld of the current world, looked up anew on every call, so a
 * change of world takes effect at the next cast.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <limits>

namespace eng::Physics {

namespace {
PhysicsWorld* Current() {
    World* w = World::Current();
    return w ? PhysicsWorld::Of(*w) : nullptr;
}
}  // namespace

bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, const QueryFilter& filter) {
    PhysicsWorld* p = Current();
    // On false, `hit` keeps its old contents.
    return p && p->Raycast(origin, direction, maxDistance, hit, filter);
}

bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, const QueryFilter& filter) {
    // PhysicsWorld::Raycast cuts the infinite length to kFarRay, 1e5, because Bullet needs a
    // finite end point.
    return Raycast(origin, direction, std::numeric_limits<float>::infinity(), hit, filter);
}

bool Linecast(const Vec3& from, const Vec3& to, RaycastHit& hit, const QueryFilter& filter) {
    PhysicsWorld* p = Current();
    return p && p->Linecast(from, to, hit, filter);
}

bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                const QueryFilter& filter) {
    PhysicsWorld* p = Current();
    return p && p->SphereCast(origin, radius, direction, maxDistance, hit, filter);
}

}  // namespace eng::Physics
