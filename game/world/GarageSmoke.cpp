/*
 * Scales the smoke by the share of health lost: 60 of 100 gives scale 0.4 and shows it.
 */
#include "game/world/GarageSmoke.h"

#include "engine/core/Object.h"
#include "game/state/GameSaver.h"

#include <algorithm>

void GarageSmoke::SetSmoke() {
    int32_t hp = std::min(GameSaver::LoadCHP(cCar), 100);
    // Zero or negative health counts as 1.
    if (hp < 2) hp = 1;
    cCarHp = static_cast<float>(hp);
    eng::Object* smoke = smokeObject.get();
    if (!smoke || carHp <= 0) return;
    const float share = cCarHp / carHp;
    smoke->transform().SetLocalScale(eng::Vec3(1 - share));
    smoke->SetActive(share < 0.7f);
}
