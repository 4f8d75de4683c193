#pragma once
// What the two orbit cameras share: the angle clamp and the placement on the orbit.
#include "engine/core/Object.h"
#include "engine/math/Math.h"

float ClampOrbitAngle(float angle, float min, float max);
// Turns `t` to pitch `pitch`, yaw `yaw` (no roll) and puts it `distance` behind `centre`.
void PlaceOnOrbit(eng::Transform& t, const eng::Vec3& centre, float yaw, float pitch, float distance);
// An orbit camera's own rigid body, if any, must not be turned by physics.
void FreezeRotationOf(eng::Object& o);
