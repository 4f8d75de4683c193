#pragma once
// The on-screen steering wheel: dragging a finger around its centre turns it, up to
// `maximumSteeringAngle` either way; released, it turns back to the centre at
// `returnSpeed` degrees per second. Its input value is angle / maximum, in -1 .. 1
// (positive to the right). Positions are screen points relative to the wheel's centre
// (y up); the input layer that finds the control also knows where its centre is.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

class SteeringWheel : public Component {
public:
    float maximumSteeringAngle = 200;
    float returnSpeed = 400;

    bool PointerDown(const Vec2& fromCentre);
    bool PointerMove(const Vec2& fromCentre);
    bool PointerUp();
    bool held() const { return held_; }

    float angle() const { return angle_; }
    // Turns the wheel as a drag would (scenarios, gamepads); clamped.
    void SetAngle(float degrees);
    float GetInput() const { return maximumSteeringAngle > 0 ? angle_ / maximumSteeringAngle : 0; }

    void OnUpdate() override;
    void OnDisable() override;

private:
    void Apply();
    bool held_ = false;
    float angle_ = 0;
    float lastPointerAngle_ = 0;
};

}  // namespace eng
