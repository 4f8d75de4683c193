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

namespace eng {

class Object;
class World;

enum class Control { Gas, Brake, Left, Right, Handbrake, SteeringWheel, TouchPad, Camera, Light, Map, Pause };
inline constexpr size_t kControlCount = 11;
inline constexpr std::array<Control, kControlCount> kAllControls = {
    Control::Gas,      Control::Brake,  Control::Left,  Control::Right, Control::Handbrake, Control::SteeringWheel,
    Control::TouchPad, Control::Camera, Control::Light, Control::Map,   Control::Pause};

struct InputBindings {
    std::string gas, brake, left, right, handbrake, steeringWheel, touchPad, camera, light, map, pause;
    // Asked first; null means "use the path".
    std::function<Object*(World&, Control)> resolve;

    const std::string& path(Control c) const;
    std::string& path(Control c);
};

}  // namespace eng
