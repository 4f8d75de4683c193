#pragma once
// The main menu's buttons.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class UIMainMenu : public eng::Component {
public:
    eng::Ref<eng::Button> btnContinue;

    // Registers the button handlers; runs once, when the menu scene starts.
    void BtnInit();

    void OnStart() override;
};
