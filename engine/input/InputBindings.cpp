/*
 * Holds the lookups the input code relies on: a control's object path, an action's name, and the
 * default table of keys and gamepad buttons. Neither switch has a default case, so the return
 * after each one answers only for a value outside its enum. The defaults are written through Keys
 * and Buttons, which index by the action's enum value.
 */
#include "engine/input/InputBindings.h"

namespace eng {

std::string& InputBindings::path(Control c) {
    switch (c) {
        case Control::Gas: return gas;
        case Control::Brake: return brake;
        case Control::Left: return left;
        case Control::Right: return right;
        case Control::Handbrake: return handbrake;
        case Control::SteeringWheel: return steeringWheel;
        case Control::TouchPad: return touchPad;
        case Control::Camera: return camera;
        case Control::Light: return light;
        case Control::Map: return map;
        case Control::MapClose: return mapClose;
        case Control::Pause: return pause;
    }
    return gas;
}

const char* ActionName(Action a) {
    switch (a) {
        case Action::Gas: return "Gas";
        case Action::Brake: return "Brake";
        case Action::Left: return "Left";
        case Action::Right: return "Right";
        case Action::Handbrake: return "Handbrake";
        case Action::TiltLeft: return "TiltLeft";
        case Action::TiltRight: return "TiltRight";
        case Action::Camera: return "Camera";
        case Action::Light: return "Light";
        case Action::Map: return "Map";
        case Action::Back: return "Back";
    }
    return "";
}

KeyMap KeyMap::Defaults() {
    using K = Key;
    using B = ControllerButton;
    KeyMap m;
    m.Keys(Action::Gas) = {K::W, K::Up};
    m.Keys(Action::Brake) = {K::S, K::Down};
    m.Keys(Action::Left) = {K::A, K::Left};
    m.Keys(Action::Right) = {K::D, K::Right};
    m.Keys(Action::Handbrake) = {K::Space};
    m.Keys(Action::TiltLeft) = {K::Q};
    m.Keys(Action::TiltRight) = {K::E};
    m.Keys(Action::Camera) = {K::C};
    m.Keys(Action::Light) = {K::L};
    m.Keys(Action::Map) = {K::M};
    m.Keys(Action::Back) = {K::Escape, K::AcBack};
    // Both arrays start out with empty vectors, so an action without a line here simply has no
    // button: TiltLeft and TiltRight get keys but no gamepad button.
    m.Buttons(Action::Gas) = {B::DpadUp};
    m.Buttons(Action::Brake) = {B::DpadDown};
    m.Buttons(Action::Left) = {B::DpadLeft};
    m.Buttons(Action::Right) = {B::DpadRight};
    m.Buttons(Action::Handbrake) = {B::A};
    m.Buttons(Action::Camera) = {B::Y};
    m.Buttons(Action::Light) = {B::X};
    m.Buttons(Action::Map) = {B::Back};
    m.Buttons(Action::Back) = {B::Start, B::B};
    return m;
}

// The const_cast lets both overloads share one switch. The other overload only hands back a
// reference to a member and writes nothing, so calling it on a const table changes nothing.
const std::string& InputBindings::path(Control c) const { return const_cast<InputBindings*>(this)->path(c); }

}  // namespace eng
