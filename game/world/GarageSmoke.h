#pragma once
// The damage smoke of a truck shown in the garage: grows as the stored health falls and
// shows below 70 % of full health.
#include "engine/core/Component.h"

#include <cstdint>

class GarageSmoke : public eng::Component {
public:
    int32_t cCar = 0;  // truck index
    eng::Ref<eng::Object> smokeObject;
    float carHp = 100;  // full health
    float cCarHp = 0;   // as read from the save store

    // Reads the truck's stored health and sizes and shows the smoke for it.
    void SetSmoke();

    void OnStart() override { SetSmoke(); }
};
