/*
 * Binds the main menu, settings and shop components to registry names and gives each a table of
 * keyed fields. No operations are added here, so these types expose data alone. The drawn menu
 * icons are registered in the same call.
 */
#include "game/garage/MenuTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/garage/MenuIcons.h"
#include "game/garage/MenuTruck.h"
#include "game/garage/StoreScript.h"
#include "game/garage/UIMainMenu.h"
#include "game/garage/UIMoreSettings.h"
#include "game/garage/UISettings.h"

// RegisterGameGarageTypes calls this before it registers the garage's own types.
void RegisterGameMenuTypes() {
    using eng::TypeBuilder;
    eng::RegisterComponent<UIMainMenu>("UIMainMenu", [](TypeBuilder<UIMainMenu>& f) {
        // Each line ties a key to a member pointer. The compiler rejects a member that does not
        // exist, but it cannot notice a misspelled key.
        f.Field("btnContinue", &UIMainMenu::btnContinue);
        f.Field("btnSettings", &UIMainMenu::btnSettings);
        f.Field("btnStore", &UIMainMenu::btnStore);
        f.Field("btnBack", &UIMainMenu::btnBack);
        f.Field("panelMain", &UIMainMenu::panelMain);
        f.Field("panelSettings", &UIMainMenu::panelSettings);
    });
    eng::RegisterComponent<UISettings>("UISettings", [](TypeBuilder<UISettings>& f) {
        f.Field("cLanguageList", &UISettings::cLanguageList);
        f.Field("cControlsList", &UISettings::cControlsList);
        f.Field("cShadows", &UISettings::cShadows);
        f.Field("musicText", &UISettings::musicText);
        f.Field("sensText", &UISettings::sensText);
        // Many of these keys differ by a single letter. Where two members share a type, a swapped
        // pair still compiles, so key and member have to be matched by eye on each line.
        f.Field("btnLL", &UISettings::btnLL);
        f.Field("btnLR", &UISettings::btnLR);
        f.Field("btnCL", &UISettings::btnCL);
        f.Field("btnCR", &UISettings::btnCR);
        f.Field("btnML", &UISettings::btnML);
        f.Field("btnMR", &UISettings::btnMR);
        f.Field("btnShL", &UISettings::btnShL);
        f.Field("btnShR", &UISettings::btnShR);
        f.Field("btnSensL", &UISettings::btnSensL);
        f.Field("btnSensR", &UISettings::btnSensR);
        f.Field("btnNewGame", &UISettings::btnNewGame);
        f.Field("panelNewGame", &UISettings::panelNewGame);
        f.Field("btnNewGameYes", &UISettings::btnNewGameYes);
        f.Field("btnNewGameNo", &UISettings::btnNewGameNo);
        // These current values stand in the same table as the widget references, so they too can
        // be reached by key.
        f.Field("cLanguage", &UISettings::cLanguage);
        f.Field("cControls", &UISettings::cControls);
        f.Field("cMusic", &UISettings::cMusic);
        f.Field("cSh", &UISettings::cSh);
        f.Field("cSens", &UISettings::cSens);
    });
    // StoreScript tests each reference before use, so a screen lacking one still opens: without
    // textMoney the reward is paid but not displayed. buttonsWired_ is not listed; it is running
    // state that starts false in a new instance, which lets BtnInit attach that instance's
    // handlers once. The reward is a compile-time constant and cannot be set through a field.
    eng::RegisterComponent<StoreScript>("StoreScript", [](TypeBuilder<StoreScript>& f) {
        f.Field("textMoney", &StoreScript::textMoney);
        f.Field("btnMoney1", &StoreScript::btnMoney1);
        f.Field("btnStoreX", &StoreScript::btnStoreX);
    });
    // The order of this list carries meaning: position 0 must hold the model of truck 0, and so
    // on. If the saved index lies past the end, every listed truck is switched off.
    eng::RegisterComponent<MenuTruck>("MenuTruck", [](TypeBuilder<MenuTruck>& f) { f.Field("trucks", &MenuTruck::trucks); });
    eng::RegisterComponent<UIMoreSettings>("UIMoreSettings", [](TypeBuilder<UIMoreSettings>& f) {
        f.Field("btnMore", &UIMoreSettings::btnMore);
        f.Field("btnMoreBack", &UIMoreSettings::btnMoreBack);
        f.Field("panelCard", &UIMoreSettings::panelCard);
        f.Field("panelMore", &UIMoreSettings::panelMore);
        f.Field("btnAlphaL", &UIMoreSettings::btnAlphaL);
        f.Field("btnAlphaR", &UIMoreSettings::btnAlphaR);
        f.Field("btnPauseL", &UIMoreSettings::btnPauseL);
        f.Field("btnPauseR", &UIMoreSettings::btnPauseR);
        f.Field("btnVibL", &UIMoreSettings::btnVibL);
        f.Field("btnVibR", &UIMoreSettings::btnVibR);
        f.Field("alphaText", &UIMoreSettings::alphaText);
        f.Field("pauseText", &UIMoreSettings::pauseText);
        f.Field("vibText", &UIMoreSettings::vibText);
        f.Field("btnScaleL", &UIMoreSettings::btnScaleL);
        f.Field("btnScaleR", &UIMoreSettings::btnScaleR);
        f.Field("scaleText", &UIMoreSettings::scaleText);
        f.Field("btnKeys", &UIMoreSettings::btnKeys);
        f.Field("panelKeys", &UIMoreSettings::panelKeys);
        f.Field("btnKeysBack", &UIMoreSettings::btnKeysBack);
        f.Field("btnKeyboard", &UIMoreSettings::btnKeyboard);
        f.Field("btnGamepad", &UIMoreSettings::btnGamepad);
        f.Field("btnKeysReset", &UIMoreSettings::btnKeysReset);
        f.Field("keyButtons", &UIMoreSettings::keyButtons);
        f.Field("keyTexts", &UIMoreSettings::keyTexts);
        f.Field("messageText", &UIMoreSettings::messageText);
    });
    // Makes the names "language", "music", "graphics", "scheme_buttons" and "tilt" known to the
    // icon registry by the time this function returns.
    RegisterMenuIcons();
}
