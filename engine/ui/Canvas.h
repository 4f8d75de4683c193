#pragma once
// Marks the root of an interface: drawn over the screen, or as a flat panel in the world
// (the truck's HUD behind the cab).
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstdint>

namespace eng {

class Canvas : public Component {
public:
    bool worldSpace = false;
    // World canvases: drawn after the world without a depth test, so trees and posts in front
    // never hide it (the truck's own readouts).
    bool overWorld = false;
    int32_t sortingOrder = 0;  // higher draws on top
    // Screen canvases: the least area, in reference units, its layout needs (0: any). A
    // larger interface scale than leaves that much on the screen is cut back to it.
    Vec2 minUnits{0, 0};
};

}  // namespace eng
