/*
 * Copies the truck's position and heading to a free-standing marker on each update, and looks for
 * the truck again while it has none.
 */
#include "game/ui/PlayerMapMarker.h"

#include "game/truck/PlayerCar.h"

void PlayerMapMarker::OnCreate() {
    myTransform = object();
    playerTransform = PlayerCar::playerCarGo;
    transform().SetParent(nullptr);
    SetScale(kMiniMapScale);
}

void PlayerMapMarker::OnUpdate() {
    if (!playerTransform) playerTransform = PlayerCar::playerCarGo;
    eng::Object* truck = playerTransform.get();
    eng::Object* me = myTransform.get();
    if (!truck || !me) return;
    // Pitch and roll are set to 0, so the arrow stays level when the truck is on a slope.
    a = eng::Vec3(0, eng::math::Repeat360(truck->transform().eulerAngles().y), 0);
    me->transform().SetPositionAndRotation(truck->transform().position(), eng::math::Euler(a));
}

void PlayerMapMarker::SetScale(float scale) {
    eng::Object* me = myTransform.get();
    if (me && !me->children().empty()) me->children().front()->transform().SetLocalScale(eng::Vec3(scale));
}
