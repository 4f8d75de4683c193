#pragma once
// Keeps one random traffic car standing at a fixed place (its parent object at start-up)
// while the camera is within the spawn distance + 5 m, checked once a second ("CheckAI",
// first after 1 s). The slot detaches itself at start so it keeps checking while the
// place is switched off.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class TrafficSlot : public eng::Component {
public:
    static constexpr float kPeriod = 1;
    static constexpr float kReach = 5;  // beyond the spawn distance

    bool activeAI = false;
    eng::Ref<eng::Object> carAITransform;
    float carAISpawnDistance = 50;
    eng::Ref<eng::Object> playerTransform;  // the main camera's object
    eng::Ref<eng::Object> cObj;

    void CheckAI();

    void OnStart() override;
};
