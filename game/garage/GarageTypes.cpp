#include "game/garage/GarageTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/garage/UIGarage.h"
#include "game/garage/UIMainMenu.h"

void RegisterGameGarageTypes() {
    using eng::TypeBuilder;
    eng::RegisterComponent<UIMainMenu>("UIMainMenu", [](TypeBuilder<UIMainMenu>& f) {
        f.Field("btnContinue", &UIMainMenu::btnContinue);
    });
    eng::RegisterComponent<UIGarage>("UIGarage", [](TypeBuilder<UIGarage>& f) {
        f.Field("btnPlay", &UIGarage::btnPlay);
        f.Field("cCar", &UIGarage::cCar);
    });
}
