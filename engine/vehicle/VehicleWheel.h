#pragma once
// One wheel of a vehicle: how it is set up (a record of the controller's field table) and
// what it did in the last physics step.
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace eng {

class Collider;
class Object;

struct VehicleWheel {
    // Shown at the wheel's pose; it carries no collider (the ground is found by a ray).
    Ref<Object> model;
    // The wheel's centre with the spring at its rest length (hanging free), in the
    // vehicle object's local coordinates. The spring's top sits that rest length above.
    Vec3 position{0};
    float radius = 0.4f;
    bool steer = false;
    bool drive = true;
    bool handbrake = false;

    static void Describe(FieldTable<VehicleWheel>& f) {
        f.Field("model", &VehicleWheel::model);
        f.Field("position", &VehicleWheel::position);
        f.Field("radius", &VehicleWheel::radius);
        f.Field("steer", &VehicleWheel::steer);
        f.Field("drive", &VehicleWheel::drive);
        f.Field("handbrake", &VehicleWheel::handbrake);
    }
};

struct WheelState {
    bool grounded = false;
    float compression = 0;  // metres the spring is shorter than its rest length
    float steerAngle = 0;   // degrees, positive to the right
    float spinAngle = 0;    // degrees the wheel has rolled forward, in [0, 360)
    float load = 0;         // newtons pressing the tyre on the ground
    float sideSlip = 0;     // m/s the contact patch slides sideways
    bool sliding = false;   // the tyre used all its grip
    Vec3 contactPoint{0};
    Vec3 contactNormal{0};
    Ref<Collider> ground;
};

}  // namespace eng
