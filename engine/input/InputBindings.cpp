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
        case Control::Pause: return pause;
    }
    return gas;
}

const std::string& InputBindings::path(Control c) const { return const_cast<InputBindings*>(this)->path(c); }

}  // namespace eng
