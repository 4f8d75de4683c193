#pragma once
// The player's key and gamepad-button tables: as stored text, and the remapping rules of
// the settings' keys page. Each device has a table of its own:
//   "Gas=W,Up;Brake=S,Down;Left=A,Left;...;Back=Escape,AcBack"      keys (eng::KeyName)
//   "Gas=DpadUp;...;TiltLeft=;...;Back=Start,B"                     buttons (ButtonName)
// An action missing from the text takes its default. Esc and the phone's back key always go
// back, Start always pauses: they stay on Back and cannot be given to anything else, and
// neither can the keys the window keeps for itself (F11, Ctrl, Alt).
#include "engine/input/InputBindings.h"

#include <array>
#include <string>
#include <string_view>

enum class InputDevice { Keyboard, Gamepad };

namespace keytables {

// The actions the keys page lists, in its order.
inline constexpr std::array<eng::Action, eng::kActionCount> kActions = {
    eng::Action::Gas,      eng::Action::Brake,     eng::Action::Left,   eng::Action::Right,
    eng::Action::Handbrake, eng::Action::TiltLeft, eng::Action::TiltRight, eng::Action::Camera,
    eng::Action::Light,    eng::Action::Map,       eng::Action::Back};

// "A", "Start", "LeftShoulder", "DpadUp" ...; "" for Other.
const char* ButtonName(eng::ControllerButton b);
eng::ControllerButton ButtonFromName(std::string_view name);  // Other when unknown

std::string Encode(const eng::KeyMap& map, InputDevice device);
// Replaces the device's table in `map` with the text's. False, with the reason and `map`
// untouched, when the text names an unknown action, key or button, names an action twice,
// gives one key to two actions, gives a kept key away, or leaves an action unbound that has
// a default.
bool Decode(std::string_view text, InputDevice device, eng::KeyMap& map, std::string& why);

// Gives an action a key (or button) of its own, as the keys page does: the action then has
// that key alone (Back keeps Esc and the back key, or Start). A key another action had moves
// over when that action keeps another; when it was that action's only one, the two swap
// (the other takes this action's first key), or, with nothing to swap, it is refused.
struct Remap {
    enum class Outcome { Set, Unchanged, Moved, Swapped, Kept, OnlyOne };
    Outcome outcome = Outcome::Set;
    eng::Action other = eng::Action::Gas;  // Moved, Swapped, OnlyOne: the action it was on
    std::string otherGot;                  // Swapped: the name of the key the other action got
    bool changed() const { return outcome == Outcome::Set || outcome == Outcome::Moved || outcome == Outcome::Swapped; }
};
Remap RemapKey(eng::KeyMap& map, eng::Action action, eng::Key key);
Remap RemapButton(eng::KeyMap& map, eng::Action action, eng::ControllerButton button);

// Whether the device's tables of the two maps are the same.
bool SameTable(const eng::KeyMap& a, const eng::KeyMap& b, InputDevice device);

}  // namespace keytables
