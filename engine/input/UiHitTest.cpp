/*
 * Finds the topmost element under a screen point, then the control that should receive the input.
 * HitTest decides what blocks the pointer; ControlOf climbs from that element through its parents,
 * so a hit on an image inside a button reaches the button.
 */
#include "engine/input/UiHitTest.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/TouchPad.h"

namespace eng {

namespace {

bool Enabled(const Component* c) { return c && c->enabled(); }

bool CatchesPointers(const UiParts& p) {
    return Enabled(p.image) || Enabled(p.rawImage) || Enabled(p.button) || Enabled(p.pointerEvents) ||
           Enabled(p.touchPad) || Enabled(p.steeringWheel) || Enabled(p.slider);
}

// Disabled controls count here, unlike in CatchesPointers: the climb stops at a disabled one
// instead of passing the input to a control above it.
bool HasControl(const UiParts& p) { return p.button || p.pointerEvents || p.touchPad || p.steeringWheel || p.slider; }

}  // namespace

const UiElement* HitTest(const UiLayout& layout, const Vec2& screen) {
    const auto& canvases = layout.canvases();
    const auto& elements = layout.elements();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        if (c->worldSpace) continue;
        // Backwards, because later elements are drawn over earlier ones.
        for (int i = c->firstElement + c->elementCount - 1; i >= c->firstElement; --i) {
            const UiElement& e = elements[i];
            if (!e.blocksRaycasts) continue;
            Vec2 local;
            if (e.toCanvas.Inverse(screen, local) && e.rect.Contains(local) && CatchesPointers(e.parts)) return &e;
        }
    }
    return nullptr;
}

Object* ControlOf(const UiLayout& layout, const UiElement* hit) {
    for (const UiElement* e = hit; e; e = e->parent >= 0 ? &layout.elements()[e->parent] : nullptr)
        if (HasControl(e->parts)) return e->object;
    return nullptr;
}

}  // namespace eng
