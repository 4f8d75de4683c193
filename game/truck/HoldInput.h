#pragma once
// An on-screen button held down turns into a value that ramps between 0 and 1: up at
// `sensitivity` per second while the pointer is down, down at 5 per second once it is up.
// The steering buttons (`lrBtn`) take their rise rate from the sensitivity setting.
#include "engine/core/Component.h"

class HoldInput : public eng::Component {
public:
    float input = 0;
    float sensitivity = 5;
    bool pressing = false;
    bool lrBtn = false;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
};
