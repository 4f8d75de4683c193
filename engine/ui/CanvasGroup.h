#pragma once
// Opacity and input switches for an element and everything below it. Groups stack: an
// element's alpha is the product of the enabled groups on it and its parents, and it is
// interactable only if every one of those groups is.
#include "engine/core/Component.h"

namespace eng {

class Object;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    static float AlphaAt(const Object* o);
    static bool InteractableAt(const Object* o);
    static bool BlocksRaycastsAt(const Object* o);
};

// The common rule for controls (buttons, pointer events): the component is enabled, its
// object is active in the hierarchy and every canvas group above lets input through.
bool AcceptsInput(const Component& control);

}  // namespace eng
