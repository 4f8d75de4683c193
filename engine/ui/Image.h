#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string>

namespace eng {

// A sprite, tinted by `color`; fillAmount shows that fraction of it (bars, gauges).
class Image : public Component {
public:
    Color color;
    std::string sprite;  // sprite name; empty: a plain rectangle
    float fillAmount = 1;
};

}  // namespace eng
