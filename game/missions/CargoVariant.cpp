/*
 * Hides the listed models, then switches one on at random.
 */
#include "game/missions/CargoVariant.h"

#include "engine/core/World.h"

int32_t CargoVariant::SetMarker() {
    for (const auto& o : cargoList)
        if (o) o->SetActive(false);
    if (cargoList.empty()) return -1;
    // The upper bound is excluded: three models give 0, 1 or 2.
    const int32_t pick = world().random().Range(0, static_cast<int32_t>(cargoList.size()));
    if (eng::Object* o = cargoList[static_cast<size_t>(pick)].get()) o->SetActive(true);
    return pick;
}

void CargoVariant::OnStart() { SetMarker(); }
