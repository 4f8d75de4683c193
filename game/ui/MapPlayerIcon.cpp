/*
 * Turns a map icon each frame to match the manager's player-map object, until FixMapSprite pins it
 * at a given yaw; sizes are uniform scales.
 */
#include "game/ui/MapPlayerIcon.h"

#include "engine/math/Math.h"
#include "game/missions/MyGameManager.h"

namespace {

eng::Object* PlayerMapObject() {
    MyGameManager* manager = MyGameManager::myGameManager.get();
    return manager ? manager->playerMapObj.get() : nullptr;
}

}  // namespace

void MapPlayerIcon::OnCreate() {
    a = PlayerMapObject();
    // Set before SetSize, which does nothing without it.
    myTransform = object();
    SetSize(kMiniMapSize);
}

void MapPlayerIcon::OnUpdate() {
    // An icon made before the world start created the player-map object finds it later.
    if (!a) a = PlayerMapObject();
    eng::Object* source = a.get();
    eng::Object* me = myTransform.get();
    if (f || !source || !me) return;
    me->transform().SetRotation(source->transform().rotation());
}

void MapPlayerIcon::FixMapSprite(float aa) {
    // OnUpdate leaves the rotation alone while this is set; otherwise the next frame would
    // overwrite the fixed angle.
    f = true;
    if (eng::Object* me = myTransform.get()) me->transform().SetRotation(eng::math::Euler(0, aa, 0));
}

void MapPlayerIcon::SetSize(float size) {
    if (eng::Object* me = myTransform.get()) me->transform().SetLocalScale(eng::Vec3(size));
}
