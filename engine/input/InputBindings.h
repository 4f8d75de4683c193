#pragma once
// Which interface objects the keyboard and gamepad act through. The game decides: the app
// fills a table of object paths from a root ("Canvas/Controls/BtnGas") and/or a resolver
// that finds the objects itself (e.g. through the scene's registry of driving controls);
// the router asks again after every scene load.
//
//   eng::InputBindings b;
//   b.gas = "Canvas/Controls/BtnGas";
//   b.resolve = [](eng::World& w, eng::Control c) -> eng::Object* { ... };
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Key.h"
#include "engine/platform/PlatformEvent.h"

namespace eng {

class Object;
class World;

// MapClose is the map view's own close button: the map key opens the map and closes it.
enum class Control { Gas, Brake, Left, Right, Handbrake, SteeringWheel, TouchPad, Camera, Light, Map, MapClose, Pause };
inline constexpr size_t kControlCount = 12;
inline constexpr std::array<Control, kControlCount> kAllControls = {
    Control::Gas,      Control::Brake,  Control::Left,  Control::Right,    Control::Handbrake, Control::SteeringWheel,
    Control::TouchPad, Control::Camera, Control::Light, Control::Map,      Control::MapClose,  Control::Pause};

// What each key and gamepad button does: one table, so the settings can remap it. The
// sticks and triggers are fixed (left stick steers, triggers gas and brake, right stick
// tilts). Back closes the topmost panel, or opens the pause panel when none is open.
enum class Action { Gas, Brake, Left, Right, Handbrake, TiltLeft, TiltRight, Camera, Light, Map, Back };
inline constexpr size_t kActionCount = 11;
inline constexpr std::array<Action, kActionCount> kAllActions = {
    Action::Gas,      Action::Brake,     Action::Left,   Action::Right, Action::Handbrake, Action::TiltLeft,
    Action::TiltRight, Action::Camera, Action::Light, Action::Map, Action::Back};
// "Gas", "Brake", ... "Back".
const char* ActionName(Action a);

struct KeyMap {
    std::array<std::vector<Key>, kActionCount> keys;
    std::array<std::vector<ControllerButton>, kActionCount> buttons;

    // README's table: W/Up gas, S/Down brake, A/D and Left/Right steer, Space handbrake,
    // Q/E tilt, C camera, L lights, M map, Esc and the phone's back key back; gamepad
    // d-pad, A handbrake, Y camera, X lights, Back map, Start and B back.
    static KeyMap Defaults();
    std::vector<Key>& Keys(Action a) { return keys[static_cast<size_t>(a)]; }
    const std::vector<Key>& Keys(Action a) const { return keys[static_cast<size_t>(a)]; }
    std::vector<ControllerButton>& Buttons(Action a) { return buttons[static_cast<size_t>(a)]; }
    const std::vector<ControllerButton>& Buttons(Action a) const { return buttons[static_cast<size_t>(a)]; }
};

struct InputBindings {
    std::string gas, brake, left, right, handbrake, steeringWheel, touchPad, camera, light, map, mapClose, pause;
    // Asked first; null means "use the path".
    std::function<Object*(World&, Control)> resolve;

    const std::string& path(Control c) const;
    std::string& path(Control c);
};

}  // namespace eng
