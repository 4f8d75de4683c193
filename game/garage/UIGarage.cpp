#include "game/garage/UIGarage.h"

#include "game/state/GameSaver.h"
#include "game/state/LevelLoader.h"
#include "game/ui/UIClickSound.h"

void UIGarage::OnStart() {
    cCar = GameSaver::PlayerCCar();
    BtnInit();
}

void UIGarage::BtnInit() {
    if (eng::Button* b = btnPlay.get()) {
        b->onClick.Add([self = eng::Ref<UIGarage>(this)] {
            if (!self) return;
            UIClickSound::Click();
            GameSaver::PlayerCCar(self->cCar);
            LevelLoader::LoadWorld();
        });
    }
}
