/*
 * Reads and writes the second page's settings straight through the preference store, and passes
 * the key tables and the interface size on to the running engine. The setters for those two store
 * first and then apply by reading the store back, so what takes effect has gone through the same
 * checks as at start. The other settings are only stored.
 */
#include "game/state/MoreSettings.h"

#include "engine/core/Log.h"
#include "engine/input/InputRouter.h"
#include "engine/services/Services.h"
#include "engine/ui_render/UiLayout.h"

#include <algorithm>

namespace {
eng::PrefsStore& Store() { return eng::Services::prefs(); }
// Keep walks this list and the next, so a setting missing from both would not be carried over a
// new game.
constexpr const char* kKeys[] = {"mControlsAlpha", "mPauseInBackground", "mVibration", "mInterfaceScale"};
constexpr const char* kTableKeys[] = {"mKeyboardKeys", "mGamepadButtons"};
const char* TableKey(InputDevice d) { return kTableKeys[d == InputDevice::Keyboard ? 0 : 1]; }

// The text last found unreadable, per device: said once, not on every read.
std::string& LastBad(InputDevice d) {
    static std::string bad[2];
    return bad[d == InputDevice::Keyboard ? 0 : 1];
}
}  // namespace

MoreSettings::Kept MoreSettings::Keep() {
    Kept k;
    // Entries never stored are left out, so after a restore they still follow their defaults.
    for (const char* key : kKeys)
        if (Store().HasInt(key)) k.entries.emplace_back(key, Store().GetInt(key, 0));
    for (const char* key : kTableKeys)
        if (Store().HasText(key)) k.texts.emplace_back(key, Store().GetText(key));
    return k;
}

void MoreSettings::Restore(const Kept& kept) {
    for (const auto& [key, value] : kept.entries) Store().SetInt(key, value);
    for (const auto& [key, value] : kept.texts) Store().SetText(key, value);
}

eng::KeyMap MoreSettings::Keys() {
    eng::KeyMap map = eng::KeyMap::Defaults();
    for (InputDevice d : {InputDevice::Keyboard, InputDevice::Gamepad}) {
        const std::string text = Store().GetText(TableKey(d));
        std::string why;
        // A failed decode leaves this device's defaults in the map and does not affect the other
        // device. The same bad text fails again on each call but is not logged again.
        if (keytables::Decode(text, d, map, why) || LastBad(d) == text) continue;
        LastBad(d) = text;
        eng::LogWarning(std::string("settings: the stored ") + (d == InputDevice::Keyboard ? "keys" : "gamepad buttons") +
                        " cannot be used (" + why + "); the defaults stand");
    }
    return map;
}

void MoreSettings::SetKeys(const eng::KeyMap& map, InputDevice device) {
    // Only this device's table is taken from map; the router then gets both tables as the store
    // has them.
    Store().SetText(TableKey(device), keytables::Encode(map, device));
    ApplyKeys();
}

void MoreSettings::ApplyKeys() {
    if (eng::InputRouter* input = eng::InputRouter::Current()) input->SetKeyMap(Keys());
}

int32_t MoreSettings::ControlsAlpha() {
    return std::clamp(Store().GetInt("mControlsAlpha", kAlphaMax), kAlphaMin, kAlphaMax);
}
void MoreSettings::ControlsAlpha(int32_t percent) {
    Store().SetInt("mControlsAlpha", std::clamp(percent, kAlphaMin, kAlphaMax));
}
bool MoreSettings::PauseInBackground() { return Store().GetInt("mPauseInBackground", 1) != 0; }
void MoreSettings::PauseInBackground(bool on) { Store().SetInt("mPauseInBackground", on ? 1 : 0); }
bool MoreSettings::Vibration() { return Store().GetInt("mVibration", 1) != 0; }
void MoreSettings::Vibration(bool on) { Store().SetInt("mVibration", on ? 1 : 0); }

int32_t MoreSettings::InterfaceScale() {
    const int32_t stored = std::clamp(Store().GetInt("mInterfaceScale", 100), kScaleMin, kScaleMax);
    // Rounds to the nearest step: 104 gives 100 and 105 gives 110. Both limits lie on a step, so
    // the result stays in range.
    return (stored + kScaleStep / 2) / kScaleStep * kScaleStep;
}
void MoreSettings::InterfaceScale(int32_t percent) {
    Store().SetInt("mInterfaceScale", std::clamp(percent, kScaleMin, kScaleMax));
    ApplyInterfaceScale();
}
void MoreSettings::ApplyInterfaceScale() { eng::UiLayout::SetInterfaceScale(static_cast<float>(InterfaceScale()) / 100); }
