#pragma once
// Colour grading of everything drawn to the screen: exposure, contrast, saturation, a
// colour filter and a vignette. The first enabled volume of a scene applies; disabling it
// (the lowest graphics level does) skips the pass for the rest of the scene.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

class PostProcessVolume : public Component {
public:
    float exposure = 1.0f;
    float contrast = 1.05f;
    float saturation = 1.1f;
    Color colorFilter{1, 1, 1, 1};
    float vignette = 0.25f;  // 0: none; 1: black corners

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
