#pragma once
// Layout of an interface element inside its parent's rectangle, in the reference
// resolution's units. Data only for now; the renderer lays it out.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace eng {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};      // fraction of the own rectangle
    Vec2 anchoredPosition{0, 0};  // pivot relative to the anchors
    Vec2 sizeDelta{100, 100};     // size beyond the anchors' span
    // At least 0: the element shrinks (never grows), children with it and keeping its
    // proportions, until it fits its parent with this many units free on each side; for
    // cards that must stay whole at any screen size and interface scale.
    float fitMargin = -1;
};

}  // namespace eng
