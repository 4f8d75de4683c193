#pragma once
// Pointers on the interface: each pointer (the mouse, every finger) that goes down on a
// control captures it until it lifts, independently of the others, so one finger holds
// the gas while another steers. What a pointer does to the control it went down on:
//   Button         pressed when the pointer lifts over the same control (a real button:
//                  sliding off before lifting cancels the press)
//   PointerEvents  pointer down, and the pointer up when it lifts, wherever it is then
//   TouchPad       touch down / moves / up, in the canvas's reference units
//   SteeringWheel  down / moves / up, as positions from the wheel's centre on screen
//   Slider         its value follows the pointer along the track
// A control held by several pointers (or keys, see HoldEvents) hears one pointer down
// when the first arrives and one pointer up when the last leaves.
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/ui_render/UiLayout.h"

#include <compare>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace eng {

class Button;
class Object;
class PointerEvents;
class Slider;
class SteeringWheel;
class TouchPad;

struct PointerId {
    enum Kind : uint8_t { Mouse, Finger, Virtual } kind = Mouse;
    int64_t value = 0;
    auto operator<=>(const PointerId&) const = default;
};

class PointerRouter {
public:
    void Down(PointerId id, const Vec2& screen, const UiLayout& layout);
    void Move(PointerId id, const Vec2& screen);
    void Up(PointerId id, const Vec2& screen, const UiLayout& layout);
    // Every pointer lifts: pointer ups are delivered, no button is pressed.
    void CancelAll();
    size_t capturedCount() const { return pointers_.size(); }
    // True while a pointer that went down on this control is down.
    bool IsPressed(const Object* control) const;

    // Holds by sources that are not on screen (keys, gamepad buttons), counted together
    // with the pointers. HoldEvents returns a token (0 if the control refused).
    uint64_t HoldEvents(PointerEvents& events);
    void ReleaseEvents(uint64_t token);

private:
    struct Capture {
        Ref<Object> control;
        Ref<Button> button;
        uint64_t events = 0;  // hold token
        Ref<TouchPad> pad;
        float padScale = 1;  // screen pixels per reference unit
        Ref<SteeringWheel> wheel;
        Vec2 wheelCentre{0};
        Ref<Slider> slider;
        UiTransform2D sliderToScreen;
        UiRect sliderRect;
    };
    struct Holders {
        Ref<PointerEvents> events;
        int count = 0;
    };
    void Lift(Capture& c);

    std::map<PointerId, Capture> pointers_;
    std::unordered_map<uint64_t, Holders> holders_;
};

}  // namespace eng
