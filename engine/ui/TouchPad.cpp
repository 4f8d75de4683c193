/*
 * Turns touch positions into a drag sum for each frame. TouchDown sets the starting point, each
 * TouchMove adds the scaled step since the last point, and TouchUp or disabling ends the touch.
 * The sum is tagged with its frame, so it needs no reset at frame end: GetAxis reads a stale one
 * as 0.
 */
#include "engine/ui/TouchPad.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

bool TouchPad::TouchDown(const Vec2& position) {
    if (touching_ || !AcceptsInput(*this)) return false;
    touching_ = true;
    last_ = position;
    onTouchStart.Invoke();
    return true;
}

bool TouchPad::TouchMove(const Vec2& position) {
    if (!touching_) return false;
    const uint64_t frame = world().inputFrame();
    // Moves within one frame add up: steps of 3 and 5 at scale 0.1 give 0.8.
    if (dragFrame_ != frame) {
        drag_ = Vec2(0);
        dragFrame_ = frame;
    }
    drag_ += (position - last_) * axisScale;
    last_ = position;
    return true;
}

bool TouchPad::TouchUp() {
    if (!touching_) return false;
    touching_ = false;
    onTouchEnd.Invoke();
    return true;
}

void TouchPad::OnDisable() { TouchUp(); }

float TouchPad::GetAxis(std::string_view name) const {
    if (!object() || dragFrame_ != world().time().frameCount) return 0;
    if (name == "Mouse X") return drag_.x;
    if (name == "Mouse Y") return drag_.y;
    return 0;
}

float TouchPad::Axis(const World& world, std::string_view name) {
    float v = 0;
    for (TouchPad* p : world.FindObjectsOfType<TouchPad>()) v += p->GetAxis(name);
    return v;
}

}  // namespace eng
