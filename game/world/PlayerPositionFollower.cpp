/*
 * Copies the truck's position onto its own object at each update, asking PlayerCar again while it
 * holds no truck, and stays put until there is one.
 */
#include "game/world/PlayerPositionFollower.h"

#include "engine/core/Object.h"
#include "game/truck/PlayerCar.h"

void PlayerPositionFollower::OnStart() {
    myTransform = object();
    pTransform = PlayerCar::playerCarGo;
}

void PlayerPositionFollower::OnUpdate() {
    if (!pTransform) pTransform = PlayerCar::playerCarGo;  // the truck may come later
    const eng::Object* truck = pTransform.get();
    eng::Object* me = myTransform.get();
    if (truck && me) me->transform().SetPosition(truck->transform().position());
}
