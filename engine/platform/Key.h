#pragma once
// The keys a game binds, independent of the platform's key codes.
#include <cstdint>
#include <string_view>

namespace eng {

enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash, AcBack,
};

// "A", "Space", "Left", "F5", "AcBack" (the phone's back button) ...; "Unknown" for Unknown.
const char* KeyName(Key k);
// The key of a name as KeyName writes it, or Key::Unknown.
Key KeyFromName(std::string_view name);
// The key of a platform key code, or Key::Unknown.
Key KeyFromPlatformCode(int32_t code);
// The platform key code of a key; 0 for Unknown.
int32_t PlatformCodeOf(Key k);

}  // namespace eng
