/*
 * Switches each show truck by comparing its list position with the saved index; a negative index
 * shows the first.
 */
#include "game/garage/MenuTruck.h"

#include "engine/core/Object.h"
#include "game/state/GameSaver.h"

void MenuTruck::OnStart() {
    const int32_t chosen = GameSaver::PlayerCCar();
    for (size_t i = 0; i < trucks.size(); ++i)
        if (eng::Object* t = trucks[i].get()) t->SetActive(static_cast<int32_t>(i) == chosen || (chosen < 0 && i == 0));
}
