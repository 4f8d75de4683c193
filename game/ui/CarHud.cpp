/*
 * Keeps the HUD's parent object just behind its target, once SetTarget has supplied one. Height is
 * eased from the parent's own last position; the eased heading only decides the offset, since the
 * rotation set last is the target's own yaw.
 */
#include "game/ui/CarHud.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

void CarHud::OnCreate() {
    carUI = this;
    goTransform = transform().parent();
}

void CarHud::SetTarget(eng::Transform* target) {
    if (!target) return;
    targetTransform = target->object();
    if (goTransform) goTransform->SetPosition(target->position());
    setTarget_ = true;
}

void CarHud::OnLateUpdate() {
    eng::Object* target = targetTransform.get();
    if (!setTarget_ || !target || !goTransform) return;
    const float dt = world().time().deltaTime;
    const eng::Transform& t = target->transform();
    const eng::Vec3 p = t.position();
    const float w = t.eulerAngles().y;
    const float c = goTransform->eulerAngles().y;
    const float h = goTransform->position().y;

    // Shortest-way turn from the HUD's heading to the truck's.
    float d = w - c;
    // Wraps into 0 to 360 first: from 350 to 10, d is -340, becomes 20 and stays; from 10 to 350
    // it is 340 and ends as -20.
    d = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
    if (d > 180) d -= 360;
    const float yaw = c + d * std::clamp(kRotationDamping * dt, 0.0f, 1.0f);
    const float y = h + (p.y - h) * std::clamp(kHeightDamping * dt, 0.0f, 1.0f);

    const float rad = glm::radians(yaw);
    const eng::Vec3 f(std::sin(rad), 0, std::cos(rad));
    goTransform->SetPosition(eng::Vec3(p.x - kBehindAnchor * f.x, y, p.z - kBehindAnchor * f.z));

    // The target's turn about the vertical axis alone.
    const eng::Quat q = t.rotation();
    // Clearing x and z leaves the turn about y, which must be normalised again.
    eng::Quat yawOnly(q.w, 0, q.y, 0);
    const float len = glm::length(yawOnly);
    goTransform->SetRotation(len > 1e-6f ? yawOnly / len : eng::math::Identity());
}
