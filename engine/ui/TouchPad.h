#pragma once
// A drag area of the on-screen controls. A finger (or mouse) down on it starts a touch,
// moves feed the drag axes "Mouse X" and "Mouse Y" for the frame they arrive in, and the
// finger lifting ends the touch. Axis values are the frame's drag in reference-canvas
// pixels times `axisScale`, so a slow drag and a fast one differ the way players expect.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Event.h"

#include <string_view>

namespace eng {

class TouchPad : public Component {
public:
    float axisScale = 0.1f;
    Event<> onTouchStart;
    Event<> onTouchEnd;

    // Each returns whether the pad took the event (it must take input to start a touch).
    bool TouchDown(const Vec2& position);
    bool TouchMove(const Vec2& position);
    bool TouchUp();
    bool touching() const { return touching_; }

    // "Mouse X" or "Mouse Y" for the current frame; 0 for other names.
    float GetAxis(std::string_view name) const;
    // The value of an axis over every pad of the world (the sum; at most one is dragged).
    static float Axis(const World& world, std::string_view name);

    void OnDisable() override;

private:
    bool touching_ = false;
    Vec2 last_{0};
    Vec2 drag_{0};
    uint64_t dragFrame_ = 0;
};

}  // namespace eng
