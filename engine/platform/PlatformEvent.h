#pragma once
// Engine-neutral input and window events, as the event pump hands them out. One plain
// struct for every kind: `type` says which of the member groups is filled in.
//
// Coordinates: mouse positions are in window points with the origin at the top left (as
// the platform reports them; multiply by Window::pixelScale() for pixels). Touch
// positions are normalised to 0..1 of the window, also from the top left.
#include "engine/platform/Key.h"

#include <cstdint>

namespace eng {

enum class PlatformEventType {
    None,
    Quit,
    KeyDown,
    KeyUp,
    MouseMove,
    MouseDown,
    MouseUp,
    MouseWheel,
    FingerDown,
    FingerMove,
    FingerUp,
    ControllerAdded,
    ControllerRemoved,
    ControllerButtonDown,
    ControllerButtonUp,
    ControllerAxis,
    Accelerometer,
    WindowResized,
    WindowFocusGained,
    WindowFocusLost,
    WindowShown,
    WindowHidden,
    WindowCloseRequested,
    AppTerminating,
    AppLowMemory,
    AppWillEnterBackground,
    AppDidEnterBackground,
    AppWillEnterForeground,
    AppDidEnterForeground,
};

const char* PlatformEventTypeName(PlatformEventType t);

enum class MouseButton { Left, Middle, Right, X1, X2, Other };

enum class ControllerButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Other
};

enum class ControllerAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Other };

enum KeyModifier : uint16_t {
    kModShift = 1 << 0,
    kModCtrl = 1 << 1,
    kModAlt = 1 << 2,
    kModSuper = 1 << 3,
};

struct PlatformEvent {
    PlatformEventType type = PlatformEventType::None;
    uint32_t timeMs = 0;  // platform ticks when the event happened

    struct KeyData {
        Key key = Key::Unknown;
        int32_t platformCode = 0;  // the raw key code, for keys outside Key
        uint16_t modifiers = 0;    // KeyModifier bits
        bool repeat = false;       // auto-repeat while held
    } key;

    struct MouseData {
        float x = 0, y = 0;    // points, top left
        float dx = 0, dy = 0;  // motion since the last move
        MouseButton button = MouseButton::Left;
        int clicks = 0;
        float wheelX = 0, wheelY = 0;  // wheel steps; positive y scrolls away from the user
        bool fromTouch = false;        // synthesised from a finger (skip when touch is handled)
    } mouse;

    struct TouchData {
        int64_t fingerId = 0;
        int64_t deviceId = 0;
        float x = 0, y = 0;    // 0..1 of the window, top left
        float dx = 0, dy = 0;  // normalised motion
        float pressure = 0;
    } touch;

    struct ControllerData {
        int32_t id = -1;  // stays the same while the controller is connected
        ControllerButton button = ControllerButton::Other;
        ControllerAxis axis = ControllerAxis::Other;
        float value = 0;  // sticks -1..1 (y positive down), triggers 0..1
    } controller;

    struct AccelerometerData {
        // m/s², device axes: x right, y up, z out of the screen (gravity included).
        float x = 0, y = 0, z = 0;
    } accelerometer;

    struct WindowData {
        int width = 0, height = 0;            // points
        int pixelWidth = 0, pixelHeight = 0;  // drawable pixels
    } window;
};

}  // namespace eng
