/*
 * A tween started once bobs the first child, while the per-frame update turns the marker itself,
 * so the two motions never write the same transform.
 */
#include "game/world/FloatingMarker.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"

#include <cmath>

namespace {
eng::Object* MainCameraObject() {
    eng::Camera* c = eng::Camera::main();
    return c ? c->object() : nullptr;
}
}  // namespace

void FloatingMarker::OnStart() {
    goTransform = object();
    cameraTransform = MainCameraObject();
    if (object()->children().empty()) return;
    eng::Object* child = object()->children().front();
    const eng::Vec3 p = child->transform().localPosition();
    // The child keeps its own x and z; its authored height is replaced by the tween's.
    eng::TweenSystem::Of(world())
        .MoveLocal(child, {p.x, 1, p.z}, 1.5f)
        .SetFrom(eng::Vec3(p.x, -1, p.z))
        .SetEase(eng::Ease::InOutSine)
        .SetPingPong();
}

void FloatingMarker::OnUpdate() {
    // Looks again while the reference is empty, as when no camera existed at start.
    if (!cameraTransform) cameraTransform = MainCameraObject();
    const eng::Object* cam = cameraTransform.get();
    eng::Object* me = goTransform.get();
    if (!cam || !me) return;
    const eng::Vec3 d = cam->transform().position() - me->transform().position();
    // A camera straight above or below gives no heading, so the last rotation stays.
    if (d.x == 0 && d.z == 0) return;
    me->transform().SetRotation(eng::math::Euler(0, std::atan2(d.x, d.z) * eng::math::kRad2Deg, 0));
}
