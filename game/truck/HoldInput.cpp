#include "game/truck/HoldInput.h"

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEvents.h"
#include "game/state/GameSaver.h"

void HoldInput::OnCreate() {
    // The control's pointer events reach us through its PointerEvents; a held button
    // needs one, so a scene that forgot it still works.
    auto* events = GetComponent<eng::PointerEvents>();
    if (!events) events = object()->AddComponent<eng::PointerEvents>();
    events->onPointerDown.Add([this] { pressing = true; });
    events->onPointerUp.Add([this] { pressing = false; });
}

void HoldInput::OnStart() {
    if (lrBtn) sensitivity = GameSaver::CSensitivity() * 0.2f;
}

void HoldInput::OnUpdate() {
    input += world().time().deltaTime * (pressing ? sensitivity : -5.0f);
    input = eng::math::Clamp01(input);
}
