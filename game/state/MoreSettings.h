#pragma once
// The settings of the second settings page, in the save store under keys of their own
// (docs/settings.md). Each read clamps what it finds, so a hand-edited store cannot push a
// value out of its range.
//   "mControlsAlpha"      int, percent 30..100 (step 10), default 100: the on-screen
//                         driving controls' opacity
//   "mPauseInBackground"  flag, default 1: losing the window's focus or switching apps
//                         pauses a mission being driven
//   "mVibration"          flag, default 1: hits rumble the device where it can
//   "mInterfaceScale"     int, percent 80..140 (step 10), default 100: the size of every
//                         screen interface (menus, garage, HUD, on-screen controls)
//   "mKeyboardKeys"       text, the keyboard's table (KeyTables.h), default the built-in one
//   "mGamepadButtons"     text, the gamepad's table
// A table that cannot be read is reported once and the device's defaults are used.
// A new game keeps them.
#include "engine/input/InputBindings.h"
#include "game/state/KeyTables.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class MoreSettings {
public:
    static constexpr int32_t kAlphaMin = 30, kAlphaMax = 100, kAlphaStep = 10;
    static constexpr int32_t kScaleMin = 80, kScaleMax = 140, kScaleStep = 10;

    static int32_t ControlsAlpha();
    static void ControlsAlpha(int32_t percent);
    static bool PauseInBackground();
    static void PauseInBackground(bool on);
    static bool Vibration();
    static void Vibration(bool on);
    // Stored on the step (a value between steps rounds to the nearest) and applied at once.
    static int32_t InterfaceScale();
    static void InterfaceScale(int32_t percent);
    // Hands the stored size to the interface layout (at start, after a change).
    static void ApplyInterfaceScale();

    // Both devices' tables as stored.
    static eng::KeyMap Keys();
    // Stores the device's table of `map` and hands the whole map to the running input router.
    static void SetKeys(const eng::KeyMap& map, InputDevice device);
    static void ResetKeys(InputDevice device) { SetKeys(eng::KeyMap::Defaults(), device); }
    // Hands the stored tables to the running input router (at start, after a change).
    static void ApplyKeys();

    // A new game starts the progress over, not these: the stored entries, to write back
    // after the store is erased.
    struct Kept {
        std::vector<std::pair<std::string, int32_t>> entries;
        std::vector<std::pair<std::string, std::string>> texts;
    };
    static Kept Keep();
    static void Restore(const Kept& kept);
};
