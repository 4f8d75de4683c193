#include "game/garage/UIMainMenu.h"

#include "game/state/LevelLoader.h"
#include "game/ui/UIClickSound.h"

void UIMainMenu::OnStart() { BtnInit(); }

void UIMainMenu::BtnInit() {
    if (eng::Button* b = btnContinue.get()) {
        b->onClick.Add([] {
            UIClickSound::Click();
            LevelLoader::LoadGarage();
        });
    }
}
