#include "game/garage/UIMoreSettings.h"

#include "engine/core/Object.h"
#include "engine/services/Services.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/state/MoreSettings.h"
#include "game/ui/PanelFader.h"
#include "game/ui/UIClickSound.h"

#include <string>

namespace {

void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (eng::Text* text = t.get()) text->text = s;
}

std::string OnOff(bool on) { return GameLocalization::GetCL(on ? UIMoreSettings::kOnTextId : UIMoreSettings::kOffTextId); }

}  // namespace

void UIMoreSettings::OnStart() {
    eng::Ref<UIMoreSettings> self(this);
    auto on = [self](const eng::Ref<eng::Button>& b, std::function<void(UIMoreSettings&)> fn) {
        if (eng::Button* button = b.get())
            button->onClick.Add([self, fn] {
                UIClickSound::Click();
                if (UIMoreSettings* s = self.get()) fn(*s);
            });
    };
    on(btnMore, [](UIMoreSettings& s) {
        PanelFader::HidePanel(s.panelCard.get());
        PanelFader::ShowPanel(s.panelMore.get());
        s.Show();
    });
    on(btnMoreBack, [](UIMoreSettings& s) {
        PanelFader::HidePanel(s.panelMore.get());
        PanelFader::ShowPanel(s.panelCard.get());
    });
    on(btnAlphaL, [](UIMoreSettings& s) { s.Step(-MoreSettings::kAlphaStep, false, false); });
    on(btnAlphaR, [](UIMoreSettings& s) { s.Step(MoreSettings::kAlphaStep, false, false); });
    for (const auto* b : {&btnPauseL, &btnPauseR}) on(*b, [](UIMoreSettings& s) { s.Step(0, true, false); });
    for (const auto* b : {&btnVibL, &btnVibR}) on(*b, [](UIMoreSettings& s) { s.Step(0, false, true); });
    Show();
}

void UIMoreSettings::Step(int32_t alpha, bool togglePause, bool toggleVibration) {
    if (alpha) MoreSettings::ControlsAlpha(MoreSettings::ControlsAlpha() + alpha);
    if (togglePause) MoreSettings::PauseInBackground(!MoreSettings::PauseInBackground());
    if (toggleVibration) MoreSettings::Vibration(!MoreSettings::Vibration());
    Show();
}

void UIMoreSettings::Show() {
    SetText(alphaText, std::to_string(MoreSettings::ControlsAlpha()) + "%");
    SetText(pauseText, OnOff(MoreSettings::PauseInBackground()));
    const bool canVibrate = eng::Services::device().CanVibrate();
    SetText(vibText, canVibrate ? OnOff(MoreSettings::Vibration()) : GameLocalization::GetCL(kNoVibrationTextId));
    for (const auto* b : {&btnVibL, &btnVibR})
        if (eng::Button* button = b->get()) button->interactable = canVibrate;
}
