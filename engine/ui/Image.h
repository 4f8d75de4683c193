#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string>

namespace eng {

// A sprite, tinted by `color`; fillAmount shows that fraction of it (bars, gauges).
// `icon` names a registered vector icon (engine/ui/Icons.h) drawn centred over the sprite,
// `iconScale` of the rectangle's short side, in `iconColor`; `iconShadow` is the opacity of
// a soft shadow under it (0: none), so an icon reads over any background.
class Image : public Component {
public:
    Color color;
    std::string sprite;  // sprite name; empty: a plain rectangle
    float fillAmount = 1;
    std::string icon;
    Color iconColor{1, 1, 1, 1};
    float iconScale = 1;
    float iconShadow = 0;
};

}  // namespace eng
