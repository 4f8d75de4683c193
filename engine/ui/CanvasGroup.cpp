/*
 * Answers opacity and input queries by walking from an object up to the root on each call. Nothing
 * is cached, so a changed group or parent counts at the next query. The three queries share one
 * walk and differ in what they gather and whether they stop early.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Object.h"

#include <vector>

namespace eng {

namespace {
// Calls fn on every enabled group from `o` up to the root; stops when fn returns false.
template <class Fn>
void ForEachGroupAbove(const Object* o, Fn fn) {
    std::vector<CanvasGroup*> groups;
    for (; o; o = o->parent()) {
        groups.clear();
        o->GetComponents<CanvasGroup>(groups);
        for (CanvasGroup* g : groups)
            if (g->enabled() && !fn(*g)) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const Object* o) {
    float a = 1;
    ForEachGroupAbove(o, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const Object* o) {
    bool ok = true;
    // The assignment doubles as the walk's continue flag, so the first group that says no ends it;
    // a null object or no groups gives true.
    ForEachGroupAbove(o, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const Object* o) {
    bool ok = true;
    ForEachGroupAbove(o, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

bool AcceptsInput(const Component& control) {
    return control.isActiveAndEnabled() && CanvasGroup::InteractableAt(control.object());
}

}  // namespace eng
