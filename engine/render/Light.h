#pragma once
// A light. The first enabled directional light is the sun: it shines along its object's
// forward axis and is the only light that casts shadows. Point lights (up to four near
// the camera are used) light what is within their range.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
    float range = 10;  // point lights: metres to where the light fades out
    LightShadows shadows = LightShadows::Hard;
    float shadowStrength = 0.85f;  // 1: shadowed ground gets no sunlight at all

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
