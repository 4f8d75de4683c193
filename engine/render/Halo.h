#pragma once
// A soft glow around a lamp: a camera-facing sprite that adds its colour, fading from
// the centre. Switched on and off by enabling the component.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

class Halo : public Component {
public:
    Color color{1.0f, 0.85f, 0.55f, 1};
    float size = 1;  // diameter, metres
    int32_t layer = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t registrySlot_ = -1;
};

}  // namespace eng
