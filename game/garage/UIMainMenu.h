#pragma once
// The main menu: continue to the garage, the settings panel, the shop screen. The back
// button sits on the settings panel and saves what the panel shows.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class UIMainMenu : public eng::Component {
public:
    static constexpr const char* kStoreResource = "CanvasStore";

    eng::Ref<eng::Button> btnContinue;
    eng::Ref<eng::Button> btnSettings;
    eng::Ref<eng::Button> btnStore;
    eng::Ref<eng::Button> btnBack;
    eng::Ref<eng::Object> panelMain;
    eng::Ref<eng::Object> panelSettings;

    // Registers the button handlers; runs once, when the menu scene starts.
    void BtnInit();

    void OnStart() override;
};
