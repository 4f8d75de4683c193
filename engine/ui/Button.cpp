/*
 * A press must pass the button's own switch and AcceptsInput; nothing is read from the button
 * after its handlers run.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace eng {

bool Button::IsPressable() const { return interactable && AcceptsInput(*this); }

bool Button::Press() {
    if (!IsPressable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace eng
