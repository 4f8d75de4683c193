/*
 * Converts keys between three forms, the Key value, its text name and SDL's key code, in both
 * directions. Letters and digits are worked out by their offset from the first of their run; the
 * others come from one table that all four lookups scan from the top. A key that is in the enum
 * but in neither run nor the table comes out as "Unknown" by name and 0 by code. Nothing here
 * keeps state, so the calls may come in any order.
 */
#include "engine/platform/Key.h"

#include <SDL_keycode.h>


namespace eng {

namespace {

// One row serves all four lookups, and each stops at its first match, so a key, name or code
// repeated in a later row would not be found.
struct KeyEntry {
    Key key;
    const char* name;
    SDL_Keycode code;
};

// Letters and digits are filled in by code below; the rest are listed.
constexpr KeyEntry kNamedKeys[] = {
    {Key::Space, "Space", SDLK_SPACE},
    {Key::Enter, "Enter", SDLK_RETURN},
    {Key::Escape, "Escape", SDLK_ESCAPE},
    {Key::Tab, "Tab", SDLK_TAB},
    {Key::Backspace, "Backspace", SDLK_BACKSPACE},
    {Key::Delete, "Delete", SDLK_DELETE},
    {Key::Insert, "Insert", SDLK_INSERT},
    {Key::Home, "Home", SDLK_HOME},
    {Key::End, "End", SDLK_END},
    {Key::PageUp, "PageUp", SDLK_PAGEUP},
    {Key::PageDown, "PageDown", SDLK_PAGEDOWN},
    {Key::Left, "Left", SDLK_LEFT},
    {Key::Right, "Right", SDLK_RIGHT},
    {Key::Up, "Up", SDLK_UP},
    {Key::Down, "Down", SDLK_DOWN},
    {Key::LeftShift, "LeftShift", SDLK_LSHIFT},
    {Key::RightShift, "RightShift", SDLK_RSHIFT},
    {Key::LeftCtrl, "LeftCtrl", SDLK_LCTRL},
    {Key::RightCtrl, "RightCtrl", SDLK_RCTRL},
    {Key::LeftAlt, "LeftAlt", SDLK_LALT},
    {Key::RightAlt, "RightAlt", SDLK_RALT},
    {Key::F1, "F1", SDLK_F1},
    {Key::F2, "F2", SDLK_F2},
    {Key::F3, "F3", SDLK_F3},
    {Key::F4, "F4", SDLK_F4},
    {Key::F5, "F5", SDLK_F5},
    {Key::F6, "F6", SDLK_F6},
    {Key::F7, "F7", SDLK_F7},
    {Key::F8, "F8", SDLK_F8},
    {Key::F9, "F9", SDLK_F9},
    {Key::F10, "F10", SDLK_F10},
    {Key::F11, "F11", SDLK_F11},
    {Key::F12, "F12", SDLK_F12},
    {Key::Minus, "Minus", SDLK_MINUS},
    {Key::Equals, "Equals", SDLK_EQUALS},
    {Key::Comma, "Comma", SDLK_COMMA},
    {Key::Period, "Period", SDLK_PERIOD},
    {Key::Slash, "Slash", SDLK_SLASH},
    {Key::AcBack, "AcBack", SDLK_AC_BACK},
};

// Indexed by the distance from Key::A, so the order must follow the enum: Key::C lies 2 past
// Key::A and gives "C".
constexpr const char* kLetterNames[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                          "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr const char* kDigitNames[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Relies on A to Z standing together in the enum; a value put between them would pass as a letter
// and shift the names after it.
bool IsLetter(Key k) { return k >= Key::A && k <= Key::Z; }
bool IsDigit(Key k) { return k >= Key::Num0 && k <= Key::Num9; }

}  // namespace

const char* KeyName(Key k) {
    if (IsLetter(k)) return kLetterNames[static_cast<int>(k) - static_cast<int>(Key::A)];
    if (IsDigit(k)) return kDigitNames[static_cast<int>(k) - static_cast<int>(Key::Num0)];
    for (const KeyEntry& e : kNamedKeys)
        if (e.key == k) return e.name;
    return "Unknown";
}

// The match is exact, including case: "a" or "space" gives Key::Unknown.
Key KeyFromName(std::string_view name) {
    for (int i = 0; i < 26; ++i)
        if (name == kLetterNames[i]) return static_cast<Key>(static_cast<int>(Key::A) + i);
    for (int i = 0; i < 10; ++i)
        if (name == kDigitNames[i]) return static_cast<Key>(static_cast<int>(Key::Num0) + i);
    for (const KeyEntry& e : kNamedKeys)
        if (name == e.name) return e.key;
    return Key::Unknown;
}

int32_t PlatformCodeOf(Key k) {
    // SDL numbers letter keys by their lower-case ASCII codes, so Key::C becomes 97 + 2 = 99.
    if (k >= Key::A && k <= Key::Z) return SDLK_a + (static_cast<int>(k) - static_cast<int>(Key::A));
    if (k >= Key::Num0 && k <= Key::Num9) return SDLK_0 + (static_cast<int>(k) - static_cast<int>(Key::Num0));
    for (const KeyEntry& e : kNamedKeys)
        if (e.key == k) return e.code;
    return 0;
}

Key KeyFromPlatformCode(int32_t code) {
    // Only the lower-case range counts as letters: 99 gives Key::C, but 67, an upper-case C, falls
    // through to Unknown.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    for (const KeyEntry& e : kNamedKeys)
        if (e.code == code) return e.key;
    return Key::Unknown;
}

}  // namespace eng
