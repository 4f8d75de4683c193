#pragma once
// Tunes a truck's vehicle controller beyond its authored values: once when the truck object
// is created, the saved upgrade levels raise torque (slot 0), maximum rpm (slot 1) and both
// steering angles (slot 2) by 5 % of the authored value per level; afterwards SetHPStats
// shrinks torque and top speed with the truck's health, always from the values captured
// then. Also lists the body parts the garage paints.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace eng {
class VehicleController;
}

class CarUpgrades : public eng::Component {
public:
    static constexpr float kLevelShare = 1.0f / 20;  // of the authored value, per level
    static constexpr float kHealthFloor = 0.3f;      // share of torque and top speed kept at no health

    int32_t cCar = 0;
    std::vector<eng::Ref<eng::Object>> cabinList;
    float startT = 0;  // torque after the upgrade step
    float startS = 0;  // top speed as authored
    eng::Ref<eng::VehicleController> vehicleController;

    // Applies the levels of truck cCar once; called from OnCreate.
    void SetCarUpgrade();
    // `a` is the health fraction (0, 1]; does nothing on a truck without a controller.
    void SetHPStats(float a);

    void OnCreate() override;
};
