#pragma once
// Pointer-down and pointer-up on a control (held buttons, the steering controls). Input
// and the scenario runner call PointerDown and PointerUp. A pointer goes down under the
// same rules as a button press; a control that took a pointer down always hears its
// pointer up, even if it stopped taking input meanwhile (a panel opened over a held gas
// button must not leave it held).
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
    bool held() const { return held_; }

private:
    bool held_ = false;
};

}  // namespace eng
