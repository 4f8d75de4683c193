#pragma once
// The steering wheel in the cab: turns about its own column (its local up axis) with the
// truck's steering, `maxTurn` degrees at full lock either way, clockwise to the right as
// the driver sees it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace eng {
class VehicleController;
}

class CabSteeringWheel : public eng::Component {
public:
    float maxTurn = 120;

    void OnStart() override;
    void OnUpdate() override;

private:
    eng::Ref<eng::VehicleController> controller_;
    eng::Quat rest_{1, 0, 0, 0};
};
