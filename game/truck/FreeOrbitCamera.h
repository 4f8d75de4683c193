#pragma once
// An orbit around the player truck, steered by dragging on the touch pad: "Mouse X"
// turns it round, "Mouse Y" tilts it between the pitch limits. Like the chase camera it
// comes in front of what stands between it and the truck.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/truck/CameraClearance.h"

class FreeOrbitCamera : public eng::Component {
public:
    static constexpr float kDragStep = 0.02f;  // per frame, not scaled by frame time
    static constexpr float kClearanceFrom = 1;  // metres above the truck's origin, off the road

    eng::Ref<eng::Object> target;
    float distance = 10;
    float xSpeed = 250;
    float ySpeed = 120;
    float yMinLimit = 15;
    float yMaxLimit = 80;
    float x = 0;  // yaw, degrees
    float y = 0;  // pitch, degrees

    // Brings `angle` within one turn of zero, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void OnStart() override;
    void OnEnable() override { clearance_.Reset(); }
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    CameraClearance clearance_;
};
