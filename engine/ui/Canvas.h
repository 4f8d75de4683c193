#pragma once
// Marks the root of an interface: drawn over the screen, or as a flat panel in the world
// (the truck's HUD behind the cab).
#include "engine/core/Component.h"

#include <cstdint>

namespace eng {

class Canvas : public Component {
public:
    bool worldSpace = false;
    int32_t sortingOrder = 0;  // higher draws on top
};

}  // namespace eng
