/*
 * Starts one endless tween on the first child, linear so the turning speed stays even; without
 * children nothing starts.
 */
#include "game/world/ChildSpinner.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

void ChildSpinner::OnStart() {
    if (object()->children().empty()) return;
    eng::TweenSystem::Of(world())
        .RotateLocalEuler(object()->children().front(), {0, 359, 0}, 1)
        .SetEase(eng::Ease::Linear)
        .SetLoops(eng::Tween::kEndless, eng::Loop::Restart);
}
