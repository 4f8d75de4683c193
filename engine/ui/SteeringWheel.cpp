#include "engine/ui/SteeringWheel.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

#include <cmath>

namespace eng {

namespace {
// Clockwise angle of a point around the centre, 0 straight up.
float PointerAngle(const Vec2& p) { return std::atan2(p.x, p.y) * math::kRad2Deg; }
}  // namespace

bool SteeringWheel::PointerDown(const Vec2& fromCentre) {
    if (held_ || !AcceptsInput(*this)) return false;
    held_ = true;
    lastPointerAngle_ = PointerAngle(fromCentre);
    return true;
}

bool SteeringWheel::PointerMove(const Vec2& fromCentre) {
    if (!held_) return false;
    const float a = PointerAngle(fromCentre);
    // The shortest way round, so crossing the bottom does not flip the wheel.
    SetAngle(angle_ + math::DeltaAngle(lastPointerAngle_, a));
    lastPointerAngle_ = a;
    return true;
}

bool SteeringWheel::PointerUp() {
    if (!held_) return false;
    held_ = false;
    return true;
}

void SteeringWheel::SetAngle(float degrees) {
    angle_ = math::Clamp(degrees, -maximumSteeringAngle, maximumSteeringAngle);
    Apply();
}

void SteeringWheel::OnUpdate() {
    if (held_ || angle_ == 0) return;
    // Interface time: the wheel settles while the world is paused too.
    angle_ = math::MoveTowards(angle_, 0, returnSpeed * world().time().unscaledDeltaTime);
    Apply();
}

void SteeringWheel::OnDisable() { held_ = false; }

void SteeringWheel::Apply() {
    if (object()) transform().SetLocalEulerAngles({0, 0, -angle_});
}

}  // namespace eng
