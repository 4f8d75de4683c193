#include "engine/ui/PointerEvents.h"

#include "engine/ui/CanvasGroup.h"

namespace eng {

bool PointerEvents::PointerDown() {
    if (!AcceptsInput(*this)) return false;
    onPointerDown.Invoke();
    return true;
}

bool PointerEvents::PointerUp() {
    if (!AcceptsInput(*this)) return false;
    onPointerUp.Invoke();
    return true;
}

}  // namespace eng
