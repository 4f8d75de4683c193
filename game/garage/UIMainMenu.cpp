/*
 * Wires four menu buttons to scene loading, panel switching and the shop screen. Handlers that
 * need the menu hold a reference to it and stop if it is gone; the continue handler needs just
 * static calls.
 */
#include "game/garage/UIMainMenu.h"

#include "engine/core/World.h"
#include "game/garage/UISettings.h"
#include "game/state/LevelLoader.h"
#include "game/ui/PanelFader.h"
#include "game/ui/UIClickSound.h"

void UIMainMenu::OnStart() { BtnInit(); }

void UIMainMenu::BtnInit() {
    // A button that is not set is passed over, so a menu may lack some of them.
    auto on = [](const eng::Ref<eng::Button>& b, std::function<void()> fn) {
        if (eng::Button* button = b.get()) button->onClick.Add(std::move(fn));
    };
    eng::Ref<UIMainMenu> self(this);
    on(btnContinue, [] {
        UIClickSound::Click();
        LevelLoader::LoadGarage();
    });
    on(btnSettings, [self] {
        UIClickSound::Click();
        if (!self) return;
        PanelFader::HidePanel(self->panelMain.get());
        PanelFader::ShowPanel(self->panelSettings.get());
    });
    on(btnStore, [self] {
        UIClickSound::Click();
        if (!self) return;
        if (const eng::Object* store = self->world().LoadResource(kStoreResource)) self->world().Instantiate(store);
    });
    on(btnBack, [self] {
        UIClickSound::Click();
        if (!self) return;
        // Saving comes before the panels swap. After a language change SaveSettings also loads the
        // main menu again.
        if (UISettings* settings = self->world().FindObjectOfType<UISettings>()) settings->SaveSettings();
        PanelFader::HidePanel(self->panelSettings.get());
        PanelFader::ShowPanel(self->panelMain.get());
    });
}
