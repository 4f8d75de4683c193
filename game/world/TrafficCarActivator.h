#pragma once
// On a child of every traffic car: once a second ("CheckAI", first 1 s after each
// hand-out) it hands the car back to the pool when the camera is more than the despawn
// distance away, and wakes the spawn point that placed it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class TrafficCarActivator : public eng::Component {
public:
    static constexpr float kPeriod = 1;

    eng::Ref<eng::Object> carAI;  // the car: the activator's parent
    float carAISpawnDistance = 50;
    float carAIDespawnDistance = 65;
    eng::Transform* myTransform = nullptr;
    eng::Ref<eng::Object> playerTransform;  // the main camera's object
    bool init = false;

    void CheckAI();

    void OnPrepare() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartUp();
};
