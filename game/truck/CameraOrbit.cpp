/*
 * Circles a target without player input: yaw grows with frame time from the angle the camera had
 * at start, while pitch is only held within its limits. Without a target nothing advances, so yaw
 * later resumes where it stopped.
 */
#include "game/truck/CameraOrbit.h"

#include "engine/core/World.h"
#include "game/truck/OrbitPlacement.h"

float CameraOrbit::ClampAngle(float angle, float min, float max) { return ClampOrbitAngle(angle, min, max); }

void CameraOrbit::OnStart() {
    goTransform = object();
    const eng::Vec3 angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;
    FreezeRotationOf(*object());
}

void CameraOrbit::OnLateUpdate() {
    eng::Object* around = target.get();
    eng::Object* me = goTransform.get();
    if (!around || !me) return;
    x += world().time().deltaTime * xSpeed;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    PlaceOnOrbit(me->transform(), around->transform().position(), x, y, distance);
}
