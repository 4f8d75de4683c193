/*
 * Runs the second settings page and the key remapping page on top of the MoreSettings store.
 * Steppers write to the store through Step, and Show then reads the values back into the labels.
 * For remapping, Wait marks a row and hands the input router a callback; the next press reaches
 * TakePress, which edits a copy of the key map and saves it if it changed. The shared state is
 * device_, the tab shown, and waiting_, the waiting row or -1. Leaving the page, switching tabs or
 * resetting the keys ends a wait first.
 */
#include "game/garage/UIMoreSettings.h"

#include "engine/core/Object.h"
#include "engine/input/InputRouter.h"
#include "engine/services/Services.h"
#include "engine/ui/Image.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/state/MoreSettings.h"
#include "game/ui/HudViews.h"
#include "game/ui/PanelFader.h"
#include "game/ui/UIClickSound.h"

#include <string>

namespace {

using Outcome = keytables::Remap::Outcome;

// Entry i names the action in kKeyRows[i], so both lists must keep the same order and length;
// ActionText relies on it.
constexpr int32_t kActionTexts[] = {72, 73, 171, 172, 173, 176, 177, 178, 179, 174, 175};  // by kKeyRows
constexpr int32_t kHintText = 180, kWaitKeyText = 181, kWaitButtonText = 182, kSetText = 183, kMovedText = 184,
                  kSwappedText = 185, kOnlyOneText = 186, kKeptText = 187, kCancelledText = 188,
                  kKeysResetText = 189, kButtonsResetText = 190, kNoGamepadText = 191;
const eng::Color kTabOn{0.231f, 0.431f, 0.647f, 1}, kTabOff{0.165f, 0.2f, 0.251f, 1};

void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (eng::Text* text = t.get()) text->text = s;
}

std::string OnOff(bool on) { return GameLocalization::GetCL(on ? UIMoreSettings::kOnTextId : UIMoreSettings::kOffTextId); }

std::string ActionText(eng::Action a) {
    for (size_t i = 0; i < UIMoreSettings::kKeyRows.size(); ++i)
        if (UIMoreSettings::kKeyRows[i] == a) return GameLocalization::GetCL(kActionTexts[i]);
    return "";
}

// Replaces every occurrence of field. The search resumes after the inserted value, so a value that
// itself contains the field is not filled again and the loop ends. Filling "{key}: {action}" with
// "W" for "{key}" gives "W: {action}".
std::string Fill(std::string s, std::string_view field, const std::string& value) {
    for (size_t at = s.find(field); at != std::string::npos; at = s.find(field, at + value.size()))
        s.replace(at, field.size(), value);
    return s;
}

// A row's keys as players read them: "W / ↑", "P / Esc"; "—" for none.
std::string Listed(const eng::KeyMap& map, eng::Action a, InputDevice d) {
    std::string s;
    auto add = [&s](const std::string& label) {
        // Keys without a label are left out, so an action bound just to such keys also shows the
        // dash.
        if (label.empty()) return;
        s += (s.empty() ? "" : " / ") + label;
    };
    if (d == InputDevice::Keyboard)
        for (eng::Key k : map.Keys(a)) add(ControlsHint::KeyLabel(k));
    else
        for (eng::ControllerButton b : map.Buttons(a)) add(ControlsHint::ButtonLabel(b));
    return s.empty() ? "\u2014" : s;
}

}  // namespace

void UIMoreSettings::OnStart() {
    eng::Ref<UIMoreSettings> self(this);
    // The click sounds before the page is looked up, so fn runs only while the page still exists.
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
        // The labels are read from the store again each time the page opens.
        s.Show();
    });
    on(btnMoreBack, [](UIMoreSettings& s) {
        PanelFader::HidePanel(s.panelMore.get());
        PanelFader::ShowPanel(s.panelCard.get());
    });
    on(btnAlphaL, [](UIMoreSettings& s) { s.Step(-MoreSettings::kAlphaStep, false, false); });
    on(btnAlphaR, [](UIMoreSettings& s) { s.Step(MoreSettings::kAlphaStep, false, false); });
    // Both arrows of an on/off setting do the same thing: they flip it.
    for (const auto* b : {&btnPauseL, &btnPauseR}) on(*b, [](UIMoreSettings& s) { s.Step(0, true, false); });
    for (const auto* b : {&btnVibL, &btnVibR}) on(*b, [](UIMoreSettings& s) { s.Step(0, false, true); });
    on(btnScaleL, [](UIMoreSettings& s) { s.Step(0, false, false, -MoreSettings::kScaleStep); });
    on(btnScaleR, [](UIMoreSettings& s) { s.Step(0, false, false, MoreSettings::kScaleStep); });

    on(btnKeys, [](UIMoreSettings& s) {
        PanelFader::HidePanel(s.panelMore.get());
        PanelFader::ShowPanel(s.panelKeys.get());
        // The keys page opens on the keyboard tab, whichever tab was shown last.
        s.Tab(InputDevice::Keyboard);
    });
    on(btnKeysBack, [](UIMoreSettings& s) {
        s.StopWaiting(0);
        PanelFader::HidePanel(s.panelKeys.get());
        PanelFader::ShowPanel(s.panelMore.get());
    });
    on(btnKeyboard, [](UIMoreSettings& s) { s.Tab(InputDevice::Keyboard); });
    on(btnGamepad, [](UIMoreSettings& s) { s.Tab(InputDevice::Gamepad); });
    on(btnKeysReset, [](UIMoreSettings& s) {
        // The wait ends before the reset, so a later press cannot be taken for a row chosen
        // earlier. The message comes last and replaces any waiting prompt.
        s.StopWaiting(0);
        MoreSettings::ResetKeys(s.device_);
        s.ShowKeys();
        s.Message(GameLocalization::GetCL(s.device_ == InputDevice::Keyboard ? kKeysResetText : kButtonsResetText));
    });
    // Rows beyond either list get no handler, which keeps the index valid for kKeyRows in Wait and
    // TakePress.
    for (size_t i = 0; i < keyButtons.size() && i < kKeyRows.size(); ++i)
        on(keyButtons[i], [i](UIMoreSettings& s) {
            // A second tap on the waiting row cancels it; a tap on another row moves the wait
            // there.
            if (s.waiting_ == static_cast<int>(i))
                s.StopWaiting(kCancelledText);
            else
                s.Wait(static_cast<int>(i));
        });
    Show();
}

// Releases the router's capture if a row is still waiting when the page goes away.
void UIMoreSettings::OnDestroy() { StopWaiting(0); }

// Zero or false leaves a setting alone, so each button changes one value. Sums go to MoreSettings
// with no range check here, and Show displays what the store then returns.
void UIMoreSettings::Step(int32_t alpha, bool togglePause, bool toggleVibration, int32_t scale) {
    if (alpha) MoreSettings::ControlsAlpha(MoreSettings::ControlsAlpha() + alpha);
    if (togglePause) MoreSettings::PauseInBackground(!MoreSettings::PauseInBackground());
    if (toggleVibration) MoreSettings::Vibration(!MoreSettings::Vibration());
    if (scale) MoreSettings::InterfaceScale(MoreSettings::InterfaceScale() + scale);
    Show();
}

void UIMoreSettings::Show() {
    SetText(alphaText, std::to_string(MoreSettings::ControlsAlpha()) + "%");
    SetText(pauseText, OnOff(MoreSettings::PauseInBackground()));
    SetText(scaleText, std::to_string(MoreSettings::InterfaceScale()) + "%");
    // On a device that cannot vibrate, the label says so and both arrows are turned off, while the
    // stored choice stays as it was.
    const bool canVibrate = eng::Services::device().CanVibrate();
    SetText(vibText, canVibrate ? OnOff(MoreSettings::Vibration()) : GameLocalization::GetCL(kNoVibrationTextId));
    for (const auto* b : {&btnVibL, &btnVibR})
        if (eng::Button* button = b->get()) button->interactable = canVibrate;
    ShowKeys();
}

void UIMoreSettings::Tab(InputDevice d) {
    // The wait belongs to the old tab, so it ends before device_ changes; otherwise a press on the
    // new device could be given to that row.
    StopWaiting(0);
    device_ = d;
    const eng::InputRouter* input = eng::InputRouter::Current();
    // With no input router, the gamepad counts as not seen. The tab opens all the same and its
    // rows can still be tapped.
    const bool noPad = d == InputDevice::Gamepad && !(input && input->gamepadSeen());
    Message(GameLocalization::GetCL(noPad ? kNoGamepadText : kHintText));
    ShowKeys();
}

void UIMoreSettings::ShowKeys() {
    for (const auto& [b, d] : {std::pair{&btnKeyboard, InputDevice::Keyboard}, {&btnGamepad, InputDevice::Gamepad}})
        if (eng::Button* button = b->get())
            if (auto* image = button->object()->GetComponent<eng::Image>()) image->color = d == device_ ? kTabOn : kTabOff;
    const eng::KeyMap map = MoreSettings::Keys();
    // The waiting row shows an ellipsis in place of its keys, which is why each change of waiting_
    // is followed by ShowKeys.
    for (size_t i = 0; i < keyTexts.size() && i < kKeyRows.size(); ++i)
        SetText(keyTexts[i], static_cast<int>(i) == waiting_ ? "\u2026" : Listed(map, kKeyRows[i], device_));
}

void UIMoreSettings::Message(const std::string& s) { SetText(messageText, s); }

void UIMoreSettings::Wait(int row) {
    // Must run before waiting_ is set, because it resets the field to -1. It also drops the
    // capture of an earlier row.
    StopWaiting(0);
    waiting_ = row;
    const int32_t id = device_ == InputDevice::Keyboard ? kWaitKeyText : kWaitButtonText;
    Message(Fill(GameLocalization::GetCL(id), "{action}", ActionText(kKeyRows[static_cast<size_t>(row)])));
    ShowKeys();
    if (eng::InputRouter* input = eng::InputRouter::Current()) {
        eng::Ref<UIMoreSettings> self(this);
        input->CaptureNextPress([self](const eng::PlatformEvent& e) {
            UIMoreSettings* s = self.get();
            // Returning true ends the capture. A page that no longer exists gives true too, so the
            // router does not keep calling for it.
            return !s || s->TakePress(e);
        });
    }
}

void UIMoreSettings::StopWaiting(int32_t messageId) {
    // With no row waiting nothing happens, and messageId is not shown either. Callers can
    // therefore use this freely as a first step; an id of 0 ends a wait silently.
    if (waiting_ < 0) return;
    waiting_ = -1;
    if (eng::InputRouter* input = eng::InputRouter::Current(); input && input->capturing())
        input->CaptureNextPress(nullptr);
    if (messageId) Message(GameLocalization::GetCL(messageId));
    ShowKeys();
}

bool UIMoreSettings::TakePress(const eng::PlatformEvent& e) {
    if (waiting_ < 0) return true;
    const bool key = e.type == eng::PlatformEventType::KeyDown;
    // Escape is tested before the device, so it cancels on the gamepad tab too and can never be
    // assigned from this page.
    if (key && e.key.key == eng::Key::Escape) {
        waiting_ = -1;  // the router drops its capture as this returns true
        Message(GameLocalization::GetCL(kCancelledText));
        ShowKeys();
        return true;
    }
    const bool pad = e.type == eng::PlatformEventType::ControllerButtonDown;
    // Returning false keeps the capture alive: a controller button pressed on the keyboard tab
    // leaves the row waiting, as do events that are not presses.
    if (!(key && device_ == InputDevice::Keyboard) && !(pad && device_ == InputDevice::Gamepad)) return false;

    // The action is read before waiting_ is cleared, since the row number is needed as an index.
    const eng::Action action = kKeyRows[static_cast<size_t>(waiting_)];
    waiting_ = -1;
    eng::KeyMap map = MoreSettings::Keys();
    const keytables::Remap r = key ? keytables::RemapKey(map, action, e.key.key) : keytables::RemapButton(map, action, e.controller.button);
    // The remapping works on a local map, so a refused or unchanged press writes nothing to the
    // store.
    if (r.changed()) MoreSettings::SetKeys(map, device_);
    const std::string pressed = key ? ControlsHint::KeyLabel(e.key.key) : ControlsHint::ButtonLabel(e.controller.button);
    std::string got = r.otherGot;
    // otherGot is a stored name; it is turned into the label players see on the page.
    if (!got.empty())
        got = key ? ControlsHint::KeyLabel(eng::KeyFromName(got)) : ControlsHint::ButtonLabel(keytables::ButtonFromName(got));
    int32_t id = kSetText;
    switch (r.outcome) {
        case Outcome::Set:
        case Outcome::Unchanged: id = kSetText; break;
        case Outcome::Moved: id = kMovedText; break;
        case Outcome::Swapped: id = kSwappedText; break;
        case Outcome::OnlyOne: id = kOnlyOneText; break;
        case Outcome::Kept: id = kKeptText; break;
    }
    std::string m = GameLocalization::GetCL(id);
    const std::string named = key ? eng::KeyName(e.key.key) : keytables::ButtonName(e.controller.button);
    // A swap message names the key the other action received, the rest name the pressed one. If W
    // is pressed and otherGot names A, "{key}" becomes A's label for a swap and W's otherwise. A
    // key without a label falls back to its name.
    m = Fill(std::move(m), "{key}", r.outcome == Outcome::Swapped ? got : (pressed.empty() ? named : pressed));
    m = Fill(std::move(m), "{action}", ActionText(action));
    m = Fill(std::move(m), "{other}", ActionText(r.other));
    Message(m);
    ShowKeys();
    return true;
}
