/*
 * Each frame the steering input, held to one full lock either way, is applied on top of the
 * rotation captured at start, so turns never accumulate.
 */
#include "game/truck/CabSteeringWheel.h"

#include "engine/vehicle/VehicleController.h"

void CabSteeringWheel::OnStart() {
    controller_ = GetComponentInParent<eng::VehicleController>();
    rest_ = transform().localRotation();
}

void CabSteeringWheel::OnUpdate() {
    const eng::VehicleController* v = controller_.get();
    const float steer = v ? eng::math::Clamp(v->input().steer, -1, 1) : 0;
    transform().SetLocalRotation(rest_ * eng::math::AngleAxis(steer * maxTurn, eng::math::kUp));
}
