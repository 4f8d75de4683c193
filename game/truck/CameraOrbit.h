#pragma once
// An orbit camera that circles its target by itself at `xSpeed` degrees per second.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CameraOrbit : public eng::Component {
public:
    eng::Ref<eng::Object> target;
    float distance = 10;
    float xSpeed = 25;  // degrees per second
    float yMinLimit = 15;
    float yMaxLimit = 80;
    float x = 0;  // yaw, degrees
    float y = 0;  // pitch, degrees
    eng::Ref<eng::Object> goTransform;

    static float ClampAngle(float angle, float min, float max);

    void OnStart() override;
    void OnLateUpdate() override;
};
