#pragma once
// The second settings page ("More"), beside the main settings card: the on-screen
// controls' opacity, pause when the game goes to the background, vibration on hits. Each
// step is stored at once (MoreSettings); the page shows what the store holds.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class UIMoreSettings : public eng::Component {
public:
    static constexpr int32_t kOnTextId = 66, kOffTextId = 67, kNoVibrationTextId = 71;

    eng::Ref<eng::Button> btnMore;      // on the main card: opens this page
    eng::Ref<eng::Button> btnMoreBack;  // on this page: back to the main card
    eng::Ref<eng::Object> panelCard;
    eng::Ref<eng::Object> panelMore;
    eng::Ref<eng::Button> btnAlphaL, btnAlphaR, btnPauseL, btnPauseR, btnVibL, btnVibR;
    eng::Ref<eng::Text> alphaText, pauseText, vibText;

    void Show();
    void OnStart() override;

private:
    void Step(int32_t alpha, bool togglePause, bool toggleVibration);
};
