/*
 * Orbits the player truck by touch drag, starting from the angles the camera already has. Each
 * late update turns the angles, places the camera at full distance and then lets the clearance
 * shorten that, in this order because the clearance needs the wanted position first.
 */
#include "game/truck/FreeOrbitCamera.h"

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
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

void FreeOrbitCamera::OnDisable() { CameraClearance::SeeThrough(GetComponent<eng::Camera>(), {}, false); }

void FreeOrbitCamera::OnLateUpdate() {
    eng::Object* around = target.get();
    // The truck may appear after this camera starts, so the target is looked up again until there
    // is one.
    if (!around) {
        target = PlayerCar::playerCarGo;
        return;
    }
    // One axis unit turns the view by 250 x 0.02 = 5 degrees, and tilts it by 2.4.
    x += eng::TouchPad::Axis(world(), "Mouse X") * xSpeed * kDragStep;
    y -= eng::TouchPad::Axis(world(), "Mouse Y") * ySpeed * kDragStep;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const eng::Vec3 centre = around->transform().position();
    PlaceOnOrbit(transform(), centre, x, y, distance);
    const eng::Vec3 from = centre + eng::math::kUp * kClearanceFrom;
    transform().SetPosition(clearance_.Place(from, transform().position(), world().time().deltaTime));
    CameraClearance::SeeThrough(GetComponent<eng::Camera>(), from);
}
