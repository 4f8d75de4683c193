#include "game/truck/FreeOrbitCamera.h"

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/TouchPad.h"
#include "game/truck/OrbitPlacement.h"
#include "game/truck/PlayerCar.h"

float FreeOrbitCamera::ClampAngle(float angle, float min, float max) { return ClampOrbitAngle(angle, min, max); }

void FreeOrbitCamera::OnStart() {
    target = PlayerCar::playerCarGo;
    const eng::Vec3 angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;
    FreezeRotationOf(*object());
}

void FreeOrbitCamera::OnLateUpdate() {
    eng::Object* around = target.get();
    if (!around) {
        target = PlayerCar::playerCarGo;
        return;
    }
    x += eng::TouchPad::Axis(world(), "Mouse X") * xSpeed * kDragStep;
    y -= eng::TouchPad::Axis(world(), "Mouse Y") * ySpeed * kDragStep;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    PlaceOnOrbit(transform(), around->transform().position(), x, y, distance);
}
