#pragma once
// The second settings page ("More"), beside the main settings card: the on-screen
// controls' opacity, pause when the game goes to the background, vibration on hits, the
// interface size, and the keys page. Each step is stored at once (MoreSettings); the pages
// show what the store holds.
//
// The keys page lists the actions with their keys (or gamepad buttons, on the gamepad tab).
// Tapping a row waits for the next key or button (Esc, the row again or any other button of
// the page cancels) and gives it to that action by the remapping rules of KeyTables.h; the
// line at the bottom says what happened.
#include "engine/core/Component.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/KeyTables.h"

#include <array>
#include <vector>

class UIMoreSettings : public eng::Component {
public:
    static constexpr int32_t kOnTextId = 66, kOffTextId = 67, kNoVibrationTextId = 71;
    // The keys page's rows, in their order on the page.
    static constexpr std::array<eng::Action, eng::kActionCount> kKeyRows = {
        eng::Action::Gas,   eng::Action::Brake, eng::Action::Left, eng::Action::Right,    eng::Action::Handbrake,
        eng::Action::Camera, eng::Action::Light, eng::Action::Map, eng::Action::Back, eng::Action::TiltLeft,
        eng::Action::TiltRight};

    eng::Ref<eng::Button> btnMore;      // on the main card: opens this page
    eng::Ref<eng::Button> btnMoreBack;  // on this page: back to the main card
    eng::Ref<eng::Object> panelCard;
    eng::Ref<eng::Object> panelMore;
    eng::Ref<eng::Button> btnAlphaL, btnAlphaR, btnPauseL, btnPauseR, btnVibL, btnVibR, btnScaleL, btnScaleR;
    eng::Ref<eng::Text> alphaText, pauseText, vibText, scaleText;
    // The keys page.
    eng::Ref<eng::Button> btnKeys;  // on this page: opens it
    eng::Ref<eng::Object> panelKeys;
    eng::Ref<eng::Button> btnKeysBack, btnKeyboard, btnGamepad, btnKeysReset;
    std::vector<eng::Ref<eng::Button>> keyButtons;  // by row of kKeyRows
    std::vector<eng::Ref<eng::Text>> keyTexts;
    eng::Ref<eng::Text> messageText;

    void Show();
    void OnStart() override;
    void OnDestroy() override;

    // The key or button pressed while a row waits: what the input router hands over. True
    // when the wait is over (taken, refused or cancelled); a press of the other device is
    // passed over.
    bool TakePress(const eng::PlatformEvent& e);
    int waitingRow() const { return waiting_; }
    InputDevice device() const { return device_; }

private:
    void Step(int32_t alpha, bool togglePause, bool toggleVibration, int32_t scale = 0);
    void ShowKeys();
    void Wait(int row);
    void StopWaiting(int32_t messageId);
    void Message(const std::string& s);
    void Tab(InputDevice d);

    InputDevice device_ = InputDevice::Keyboard;
    int waiting_ = -1;
};
