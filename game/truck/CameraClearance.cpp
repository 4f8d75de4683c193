#include "game/truck/CameraClearance.h"

#include "engine/physics/Physics.h"

#include <algorithm>

eng::Vec3 CameraClearance::Place(const eng::Vec3& aim, const eng::Vec3& wanted, float dt) {
    const eng::Vec3 way = wanted - aim;
    const float full = glm::length(way);
    if (full < 1e-4f) return wanted;
    const eng::Vec3 dir = way / full;
    float clear = full;
    eng::RaycastHit hit;
    const eng::QueryFilter filter{.layerMask = ~0u, .ignoreTriggers = true, .staticOnly = true};
    if (eng::Physics::SphereCast(aim, kRadius, dir, full, hit, filter))
        clear = std::max(hit.distance, std::min(kMinDistance, full));
    const float needed = full - clear;
    if (needed >= pull_)
        pull_ = needed;
    else
        pull_ += (needed - pull_) * eng::math::Clamp01(kEaseOutRate * dt);
    if (pull_ < 1e-3f) pull_ = 0;
    return aim + dir * (full - pull_);
}
