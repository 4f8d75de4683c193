#pragma once
// What a pointer touches on the interface. Screen canvases are searched from the top
// (last drawn) down, and within a canvas from the last-drawn element back. An element
// catches a pointer when it is inside its (turned, scaled) rectangle, has an enabled
// Image, RawImage or control (Button, PointerEvents, TouchPad, SteeringWheel, Slider),
// and no canvas group on it or above lets pointers through (blocksRaycasts off). Labels
// and plain containers do not catch pointers. An element that catches a pointer hides
// everything below it, whether or not it takes input (a modal panel's dimmed backdrop).
#include "engine/math/Math.h"
#include "engine/ui_render/UiLayout.h"

namespace eng {

const UiElement* HitTest(const UiLayout& layout, const Vec2& screen);
// The nearest object at or above the element that carries a control, or null.
Object* ControlOf(const UiLayout& layout, const UiElement* hit);

}  // namespace eng
