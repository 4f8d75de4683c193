/*
 * Routes pointer input to interface controls and keeps a Capture for each pointer that one of them
 * accepted. Down hit-tests the layout, offers the pointer to the components on the control it
 * finds, and saves the geometry they need. Move and Up work from that Capture, so a pointer stays
 * with its control after leaving its rectangle. Pointer events are counted together with holds
 * from keys, which is why Lift releases a token instead of calling PointerUp itself.
 */
#include "engine/input/PointerRouter.h"

#include "engine/core/Object.h"
#include "engine/input/UiHitTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/TouchPad.h"

#include <algorithm>

namespace eng {

namespace {

uint64_t KeyOf(const Handled& h) {
    const HandleId id = h.handleId();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// The slider's value at a screen point, the handle's centre following the pointer.
void SlideTo(Slider& s, const UiTransform2D& toScreen, const UiRect& r, const Vec2& screen) {
    Vec2 local;
    if (!toScreen.Inverse(screen, local)) return;
    // A track 200 wide and 20 high has d = 20 and travel = 180, so a pointer 100 from its left
    // edge gives t = (100 - 10) / 180 = 0.5. A rectangle no wider than it is high leaves no travel
    // and sets minValue.
    const float d = std::min(r.size().x, r.size().y);  // the handle, as drawn
    const float travel = r.size().x - d;
    const float t = travel > 0 ? math::Clamp01((local.x - r.min.x - d * 0.5f) / travel) : 0;
    s.SetValue(math::LerpUnclamped(s.minValue, s.maxValue, t));
}

}  // namespace

void PointerRouter::Down(PointerId id, const Vec2& screen, const UiLayout& layout) {
    if (auto it = pointers_.find(id); it != pointers_.end()) {  // a down we never saw lift
        Lift(it->second);
        pointers_.erase(it);
    }
    Object* control = ControlOf(layout, HitTest(layout, screen));
    if (!control) return;
    const UiElement& e = *layout.Find(control);
    Capture c;
    c.control = control;
    bool took = false;
    if (auto* b = control->GetComponent<Button>(); b && b->IsPressable()) {
        c.button = b;
        took = true;
    }
    if (auto* pe = control->GetComponent<PointerEvents>()) {
        c.events = HoldEvents(*pe);
        took = took || c.events != 0;
    }
    if (auto* pad = control->GetComponent<TouchPad>()) {
        c.padScale = layout.canvases()[e.canvas].scale;
        if (pad->TouchDown(screen / c.padScale)) {
            c.pad = pad;
            took = true;
        }
    }
    if (auto* wheel = control->GetComponent<SteeringWheel>()) {
        c.wheelCentre = e.toCanvas.Apply(e.rect.center());
        if (wheel->PointerDown(screen - c.wheelCentre)) {
            c.wheel = wheel;
            took = true;
        }
    }
    if (auto* slider = control->GetComponent<Slider>(); slider && slider->interactable && AcceptsInput(*slider)) {
        c.slider = slider;
        c.sliderToScreen = e.toCanvas;
        c.sliderRect = e.rect;
        SlideTo(*slider, e.toCanvas, e.rect, screen);
        took = true;
    }
    // A pointer that nothing accepted is not stored, so its later Move and Up return at once.
    if (took) pointers_[id] = c;
}

void PointerRouter::Move(PointerId id, const Vec2& screen) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Capture& c = it->second;
    if (TouchPad* pad = c.pad.get()) pad->TouchMove(screen / c.padScale);
    if (SteeringWheel* wheel = c.wheel.get()) wheel->PointerMove(screen - c.wheelCentre);
    if (Slider* slider = c.slider.get()) SlideTo(*slider, c.sliderToScreen, c.sliderRect, screen);
}

void PointerRouter::Up(PointerId id, const Vec2& screen, const UiLayout& layout) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Capture c = it->second;
    // The entry goes before the callbacks run, so they find this pointer already gone; c is a copy
    // that outlives it.
    pointers_.erase(it);
    Lift(c);
    Button* b = c.button.get();
    if (b && ControlOf(layout, HitTest(layout, screen)) == c.control.get()) b->Press();
}

void PointerRouter::Lift(Capture& c) {
    if (c.events) ReleaseEvents(c.events);
    if (TouchPad* pad = c.pad.get()) pad->TouchUp();
    if (SteeringWheel* wheel = c.wheel.get()) wheel->PointerUp();
}

void PointerRouter::CancelAll() {
    auto all = std::move(pointers_);
    pointers_.clear();
    for (auto& [id, c] : all) Lift(c);
}

bool PointerRouter::IsPressed(const Object* control) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [control](const auto& p) { return p.second.control == control; });
}

// A finger and a key on the same control count 1, then 2; PointerUp is sent when the releases
// bring the count back to 0. A refusal leaves the count of earlier holders as it was, and drops
// the entry if there were none.
uint64_t PointerRouter::HoldEvents(PointerEvents& events) {
    const uint64_t key = KeyOf(events);
    Holders& h = holders_[key];
    // Someone else (a scenario's release) may have lifted it meanwhile: put it down again.
    if ((h.count == 0 || !events.held()) && !events.PointerDown()) {
        if (h.count == 0) holders_.erase(key);
        return 0;
    }
    h.events = &events;
    ++h.count;
    return key;
}

void PointerRouter::ReleaseEvents(uint64_t token) {
    auto it = holders_.find(token);
    if (it == holders_.end()) return;
    if (--it->second.count > 0) return;
    // Copied out because erase destroys the holder, and the entry must be gone before PointerUp
    // can lead to a new hold.
    Ref<PointerEvents> events = it->second.events;
    holders_.erase(it);
    if (PointerEvents* pe = events.get()) pe->PointerUp();
}

}  // namespace eng
