/*
 * Starts one endless linear tween at start-up; nothing here runs per frame, so the speed and axis
 * are read just once.
 */
#include "game/world/Spinner.h"

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

#include <cmath>

void Spinner::OnStart() {
    if (!go) go = object();
    // Zero would make the turn time below 1 / 0.
    if (rotateSpeed == 0 || !std::isfinite(rotateSpeed)) return;
    static constexpr eng::Vec3 kAxes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const eng::Vec3 axis = kAxes[static_cast<int>(rotationAxis)];
    // A speed of -0.5 gives -360 degrees in 1 / 0.5 = 2 s.
    const float degrees = rotateSpeed > 0 ? 360.0f : -360.0f;
    eng::TweenSystem::Of(world())
        .RotateAround(go.get(), axis, degrees, 1 / std::abs(rotateSpeed), local ? eng::Space::Self : eng::Space::World)
        .SetEase(eng::Ease::Linear)
        .SetLoops(eng::Tween::kEndless, eng::Loop::Restart);
}
