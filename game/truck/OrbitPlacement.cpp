/*
 * Helpers that do the angle and placement arithmetic for the orbit cameras and keep no state.
 */
#include "game/truck/OrbitPlacement.h"

#include "engine/physics/RigidBody.h"


float ClampOrbitAngle(float angle, float min, float max) {
    // Only one turn is taken off: 400 becomes 40, while 800 becomes 440 and is then clamped.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return eng::math::Clamp(angle, min, max);
}

void PlaceOnOrbit(eng::Transform& t, const eng::Vec3& centre, float yaw, float pitch, float distance) {
    const eng::Quat rotation = eng::math::Euler(pitch, yaw, 0);
    t.SetPositionAndRotation(centre + rotation * eng::Vec3(0, 0, -distance), rotation);
}

void FreezeRotationOf(eng::Object& o) {
    // The flag is added to the constraints already set, which stay in force.
    if (eng::RigidBody* body = o.GetComponent<eng::RigidBody>())
        body->SetConstraints(body->constraints() | eng::RigidbodyConstraints::FreezeRotation);
}
