#include "game/truck/CameraClearance.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace {

// How far a camera's sphere gets from `aim` towards `to`, at most the whole way.
float ClearWay(const eng::Vec3& aim, const eng::Vec3& to) {
    const eng::Vec3 way = to - aim;
    const float full = glm::length(way);
    if (full < 1e-4f) return full;
    eng::RaycastHit hit;
    const eng::QueryFilter filter{.layerMask = ~((1u << eng::kCastOnlyLayer) | (1u << eng::kSeeThroughLayer)),
                                  .ignoreTriggers = true,
                                  .staticOnly = true};
    if (eng::Physics::SphereCast(aim, CameraClearance::kRadius, way / full, full, hit, filter))
        return std::max(hit.distance, std::min(CameraClearance::kMinDistance, full));
    return full;
}

}  // namespace

void CameraClearance::SeeThrough(eng::Camera* camera, const eng::Vec3& aim, bool on) {
    if (!camera) return;
    camera->seeThroughTarget = aim;
    camera->seeThroughRadius = on ? kSeeThroughRadius : 0;
}

eng::Vec3 CameraClearance::Place(const eng::Vec3& aim, const eng::Vec3& wanted, float dt) {
    const float full = glm::length(wanted - aim);
    if (full < 1e-4f) return wanted;
    // Rise by as much as the way is blocked, eased both ways so it floats up and down.
    const float clear = ClearWay(aim, wanted);
    const float wantedLift = std::min(full - clear, kMaxLift);
    lift_ += (wantedLift - lift_) * eng::math::Clamp01(kLiftRate * dt);
    if (lift_ < 1e-3f) lift_ = 0;

    // Not raised (the usual case), the way out is the one just cast.
    const eng::Vec3 raised = wanted + eng::math::kUp * lift_;
    const float reach = lift_ == 0 ? full : glm::length(raised - aim);
    const float needed = reach - (lift_ == 0 ? clear : ClearWay(aim, raised));
    if (needed >= pull_)
        pull_ = needed;
    else
        pull_ += (needed - pull_) * eng::math::Clamp01(kEaseOutRate * dt);
    if (pull_ < 1e-3f) pull_ = 0;
    return aim + (raised - aim) * ((reach - pull_) / reach);
}
