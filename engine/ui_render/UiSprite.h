#pragma once
// Image sprites are shapes drawn by the interface shader; no image files. A sprite name
// picks the shape of the image's rectangle:
//   ""/"Rect"/"Square"       plain rectangle
//   "Round"/"RoundedRect"     corners rounded by a fifth of the short side (at most 24 units)
//   "RoundSmall"              corners rounded by a tenth (at most 12 units)
//   "Pill"/"Capsule"          fully rounded ends
//   "Circle"/"Knob"           a disc (a pill in a rectangle that is not square)
//   "Ring"                    a circle's outline
//   "RoundOutline"/"Frame"    a rounded rectangle's outline (at most 4 units wide)
//   "FadeRight"               a rectangle whose colour fades out to its right edge
// Unknown names draw a plain rectangle (warned once per name).
#include "engine/math/Math.h"

#include <string_view>

namespace eng {

struct SpriteShape {
    float cornerRadius = 0;  // units
    float outline = 0;       // line width in units; 0: filled
    bool fadeRight = false;  // the colour fades out towards the right edge
};

SpriteShape SpriteShapeOf(std::string_view name, Vec2 size);

}  // namespace eng
