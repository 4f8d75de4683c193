#pragma once
// Pointer-down and pointer-up on a control (held buttons, the steering controls). Input
// and the scenario runner call PointerDown and PointerUp; the handlers run under the
// same rules as a button press.
#include "engine/core/Component.h"
#include "engine/ui/Event.h"

namespace eng {

class PointerEvents : public Component {
public:
    Event<> onPointerDown;
    Event<> onPointerUp;

    // Each returns whether the control took the event.
    bool PointerDown();
    bool PointerUp();
};

}  // namespace eng
