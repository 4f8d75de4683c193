/*
 * Both methods update held_ before running the handlers, so a handler that asks held() sees the
 * new state.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/ui/CanvasGroup.h"

namespace eng {

bool PointerEvents::PointerDown() {
    if (!AcceptsInput(*this)) return false;
    held_ = true;
    onPointerDown.Invoke();
    return true;
}

bool PointerEvents::PointerUp() {
    if (!held_) return false;
    held_ = false;
    onPointerUp.Invoke();
    return true;
}

}  // namespace eng
