/*
 * Copies the truck's position at each update and builds a new rotation from the truck's forward
 * vector, dropping pitch and roll.
 */
#include "game/world/PlayerYawFollower.h"

#include "engine/core/Object.h"
#include "game/truck/PlayerCar.h"

#include <cmath>

void PlayerYawFollower::OnStart() {
    myTranfsorm = object();
    pTranfsorm = PlayerCar::playerCarGo;
}

void PlayerYawFollower::OnUpdate() {
    if (!pTranfsorm) pTranfsorm = PlayerCar::playerCarGo;  // the truck may come later
    const eng::Object* truck = pTranfsorm.get();
    eng::Object* me = myTranfsorm.get();
    if (!truck || !me) return;
    const eng::Transform& t = truck->transform();
    const eng::Vec3 f = t.forward();
    // The height part f.y is left out; forward (1, 0, 0) gives 90 degrees and (0, 0, 1) gives 0.
    const float yaw = std::atan2(f.x, f.z) * eng::math::kRad2Deg;
    me->transform().SetPositionAndRotation(t.position(), eng::math::Euler(0, yaw, 0));
}
