#include "game/state/MoreSettings.h"

#include "engine/services/Services.h"

#include <algorithm>

namespace {
eng::PrefsStore& Store() { return eng::Services::prefs(); }
constexpr const char* kKeys[] = {"mControlsAlpha", "mPauseInBackground", "mVibration"};
}  // namespace

MoreSettings::Kept MoreSettings::Keep() {
    Kept k;
    for (const char* key : kKeys)
        if (Store().HasInt(key)) k.entries.emplace_back(key, Store().GetInt(key, 0));
    return k;
}

void MoreSettings::Restore(const Kept& kept) {
    for (const auto& [key, value] : kept.entries) Store().SetInt(key, value);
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
