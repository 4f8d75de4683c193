/*
 * Gives the animator a zero-based index at start, so Anim1 becomes 0 and Anim4 becomes 3; without
 * an animator nothing is set.
 */
#include "game/world/AIScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

int32_t AIScript::ChooseAnimation() {
    if (startAnimation == AnimEnum::Random) return world().random().Range(0, 4);
    return static_cast<int32_t>(startAnimation) - 1;
}

void AIScript::OnStart() {
    const int32_t a = ChooseAnimation();
    if (auto* animator = GetComponentInChildren<eng::Animator>()) animator->SetInteger("a", a);
}
