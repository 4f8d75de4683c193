#pragma once
// Turns the chosen control mode (0 buttons, 1 steering wheel, 2 tilt) into the shared
// driving values every frame. x, y and h are the same storage the vehicle controller
// reads, so the truck drives with exactly what the controls produce.
#include "engine/core/Component.h"
#include "engine/vehicle/DriveValues.h"
#include "game/truck/HoldInput.h"

namespace eng {
class SteeringWheel;
}

class DriveInput : public eng::Component {
public:
    static inline float& x = eng::DriveValues::x;
    static inline float& y = eng::DriveValues::y;
    static inline float& h = eng::DriveValues::h;
    static inline bool enableInput = true;

    eng::Ref<HoldInput> w;
    eng::Ref<HoldInput> s;
    eng::Ref<HoldInput> a;
    eng::Ref<HoldInput> d;
    eng::Ref<eng::SteeringWheel> steeringWheel;
    eng::Ref<HoldInput> stop;
    int32_t carController = 0;

    void OnStart() override;
    void OnUpdate() override;
};
