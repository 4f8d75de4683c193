#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Event.h"

namespace eng {

class Button : public Component {
public:
    bool interactable = true;
    // The way out of its panel: the back key (Esc, the phone's back button) presses the
    // topmost such button a finger could reach.
    bool cancel = false;
    // Whether a switched-off button looks disabled; an option that stays readable once
    // chosen clears it.
    bool dimWhenOff = true;
    Event<> onClick;

    // Runs the press handlers if the button takes input: it is interactable, enabled,
    // active in the hierarchy and no canvas group above it is non-interactable.
    // Returns whether it was pressed.
    bool Press();
    bool IsPressable() const;
};

}  // namespace eng
