/*
 * Drains SDL's event queue into the engine's own platform events, so that callers need not handle
 * SDL types. Poll takes each SDL event, has Translate convert it or reject it, then does the work
 * that needs state: opening and closing controllers and noting a request to quit. PushKey goes the
 * other way, placing a made-up key event in the same queue, so it comes out of a later Poll like a
 * real one. The constructor starts the SDL subsystems and opens accelerometers, while controllers
 * are opened as their arrival events are polled; the destructor closes both.
 */
#include "engine/platform/EventPump.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// type without a name. A value outside the enum falls through to "?". The results are string
// literals and must not be freed.
const char* PlatformEventTypeName(PlatformEventType t) {
    switch (t) {
        case PlatformEventType::None: return "None";
        case PlatformEventType::Quit: return "Quit";
        case PlatformEventType::KeyDown: return "KeyDown";
        case PlatformEventType::KeyUp: return "KeyUp";
        case PlatformEventType::MouseMove: return "MouseMove";
        case PlatformEventType::MouseDown: return "MouseDown";
        case PlatformEventType::MouseUp: return "MouseUp";
        case PlatformEventType::MouseWheel: return "MouseWheel";
        case PlatformEventType::FingerDown: return "FingerDown";
        case PlatformEventType::FingerMove: return "FingerMove";
        case PlatformEventType::FingerUp: return "FingerUp";
        case PlatformEventType::ControllerAdded: return "ControllerAdded";
        case PlatformEventType::ControllerRemoved: return "ControllerRemoved";
        case PlatformEventType::ControllerButtonDown: return "ControllerButtonDown";
        case PlatformEventType::ControllerButtonUp: return "ControllerButtonUp";
        case PlatformEventType::ControllerAxis: return "ControllerAxis";
        case PlatformEventType::Accelerometer: return "Accelerometer";
        case PlatformEventType::WindowResized: return "WindowResized";
        case PlatformEventType::WindowFocusGained: return "WindowFocusGained";
        case PlatformEventType::WindowFocusLost: return "WindowFocusLost";
        case PlatformEventType::WindowShown: return "WindowShown";
        case PlatformEventType::WindowHidden: return "WindowHidden";
        case PlatformEventType::WindowCloseRequested: return "WindowCloseRequested";
        case PlatformEventType::AppTerminating: return "AppTerminating";
        case PlatformEventType::AppLowMemory: return "AppLowMemory";
        case PlatformEventType::AppWillEnterBackground: return "AppWillEnterBackground";
        case PlatformEventType::AppDidEnterBackground: return "AppDidEnterBackground";
        case PlatformEventType::AppWillEnterForeground: return "AppWillEnterForeground";
        case PlatformEventType::AppDidEnterForeground: return "AppDidEnterForeground";
    }
    return "?";
}

namespace {

// Each SDL mask here covers the left and right key together, so either side sets the engine's
// single bit. Lock states such as Caps Lock and Num Lock are dropped.
uint16_t Modifiers(Uint16 mod) {
    uint16_t m = 0;
    if (mod & KMOD_SHIFT) m |= kModShift;
    if (mod & KMOD_CTRL) m |= kModCtrl;
    if (mod & KMOD_ALT) m |= kModAlt;
    if (mod & KMOD_GUI) m |= kModSuper;
    return m;
}

// An unknown button becomes Other instead of being rejected, so its press and release still reach
// the caller.
MouseButton ToMouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_X1: return MouseButton::X1;
        case SDL_BUTTON_X2: return MouseButton::X2;
        default: return MouseButton::Other;
    }
}

// Buttons beyond this list, such as paddles, share Other, so a caller can't tell them apart.
ControllerButton ToControllerButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return ControllerButton::A;
        case SDL_CONTROLLER_BUTTON_B: return ControllerButton::B;
        case SDL_CONTROLLER_BUTTON_X: return ControllerButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return ControllerButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return ControllerButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return ControllerButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return ControllerButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return ControllerButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return ControllerButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ControllerButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ControllerButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return ControllerButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ControllerButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ControllerButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ControllerButton::DpadRight;
        default: return ControllerButton::Other;
    }
}

ControllerAxis ToControllerAxis(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return ControllerAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return ControllerAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return ControllerAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return ControllerAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return ControllerAxis::TriggerLeft;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return ControllerAxis::TriggerRight;
        default: return ControllerAxis::Other;
    }
}

// Returns false for window events the engine has no type for, such as moves and exposes, and
// Translate passes that on so that Poll drops them.
bool TranslateWindowEvent(const SDL_WindowEvent& w, PlatformEvent& out) {
    switch (w.event) {
        // SDL sends this for a resize by the user and for one made from code. Its RESIZED event
        // accompanies the first kind only, so handling that as well would report such a resize
        // twice.
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            out.type = PlatformEventType::WindowResized;
            out.window.width = w.data1;
            out.window.height = w.data2;
            // The window size stands in for the pixel size if the window can't be found by its id.
            // Otherwise the drawable size replaces it: on a display with two pixels per unit, 800
            // x 600 becomes 1600 x 1200 pixels.
            out.window.pixelWidth = w.data1;
            out.window.pixelHeight = w.data2;
            if (SDL_Window* win = SDL_GetWindowFromID(w.windowID))
                SDL_GL_GetDrawableSize(win, &out.window.pixelWidth, &out.window.pixelHeight);
            return true;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = PlatformEventType::WindowFocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.type = PlatformEventType::WindowFocusLost; return true;
        case SDL_WINDOWEVENT_SHOWN:
        // SDL also sends RESTORED when a maximized window returns to normal size, so WindowShown
        // can arrive with no WindowHidden before it.
        case SDL_WINDOWEVENT_RESTORED: out.type = PlatformEventType::WindowShown; return true;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: out.type = PlatformEventType::WindowHidden; return true;
        case SDL_WINDOWEVENT_CLOSE: out.type = PlatformEventType::WindowCloseRequested; return true;
        default: return false;
    }
}

}  // namespace

// Queues a key press or release as if it came from the keyboard. The event is zeroed first, so it
// carries no modifiers and is not marked as a repeat.
bool EventPump::PushKey(Key k, bool down) {
    const int32_t code = PlatformCodeOf(k);
    // Code 0 means the key has no platform counterpart, so nothing is queued.
    if (!code) return false;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    e.key.windowID = 0;
    // SDL returns 1 when the event was queued, 0 when an event filter dropped it and a negative
    // number on failure; the last two both read as false here.
    return SDL_PushEvent(&e) == 1;
}

// Converts one event without touching the pump's state. On false, out has been reset and stamped
// but holds no usable event.
bool EventPump::Translate(const SDL_Event& in, PlatformEvent& out) {
    // Clears what an earlier event left behind, so fields that a type does not fill keep their
    // defaults.
    out = PlatformEvent{};
    // All SDL events begin with the same type and timestamp fields, so this can be read before the
    // type is known.
    out.timeMs = in.common.timestamp;
    switch (in.type) {
        case SDL_QUIT: out.type = PlatformEventType::Quit; return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type = in.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
            out.key.platformCode = in.key.keysym.sym;
            // Uses the key code, which follows the keyboard layout, rather than the scancode,
            // which names a physical position. The raw code is kept beside it.
            out.key.key = KeyFromPlatformCode(in.key.keysym.sym);
            out.key.modifiers = Modifiers(in.key.keysym.mod);
            // Holding a key makes further KeyDown events arrive with this set; code that wants the
            // first press alone must test it.
            out.key.repeat = in.key.repeat != 0;
            return true;
        case SDL_MOUSEMOTION:
            out.type = PlatformEventType::MouseMove;
            out.mouse.x = static_cast<float>(in.motion.x);
            out.mouse.y = static_cast<float>(in.motion.y);
            out.mouse.dx = static_cast<float>(in.motion.xrel);
            out.mouse.dy = static_cast<float>(in.motion.yrel);
            // SDL can make mouse events out of touches, and the same touch may also arrive as
            // finger events. A caller that handles both needs this flag to avoid acting twice.
            out.mouse.fromTouch = in.motion.which == SDL_TOUCH_MOUSEID;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.type = in.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::MouseDown : PlatformEventType::MouseUp;
            out.mouse.x = static_cast<float>(in.button.x);
            out.mouse.y = static_cast<float>(in.button.y);
            out.mouse.button = ToMouseButton(in.button.button);
            out.mouse.clicks = in.button.clicks;
            out.mouse.fromTouch = in.button.which == SDL_TOUCH_MOUSEID;
            return true;
        case SDL_MOUSEWHEEL: {
            out.type = PlatformEventType::MouseWheel;
            // A flipped wheel reports reversed signs, as with natural scrolling; negating them
            // restores the usual direction, so a flipped -1 reads as 1. The precise values keep
            // fractions of a notch.
            const float flip = in.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.mouse.wheelX = in.wheel.preciseX * flip;
            out.mouse.wheelY = in.wheel.preciseY * flip;
            out.mouse.fromTouch = in.wheel.which == SDL_TOUCH_MOUSEID;
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            out.type = in.type == SDL_FINGERDOWN ? PlatformEventType::FingerDown
                       : in.type == SDL_FINGERUP ? PlatformEventType::FingerUp
                                                 : PlatformEventType::FingerMove;
            out.touch.fingerId = in.tfinger.fingerId;
            out.touch.deviceId = in.tfinger.touchId;
            // Finger positions are fractions of the window, unlike the mouse's window coordinates:
            // 0.5 across a window 800 wide is where the mouse would read 400.
            out.touch.x = in.tfinger.x;
            out.touch.y = in.tfinger.y;
            out.touch.dx = in.tfinger.dx;
            out.touch.dy = in.tfinger.dy;
            out.touch.pressure = in.tfinger.pressure;
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index here; Poll replaces it by the instance id once open.
            out.type = PlatformEventType::ControllerAdded;
            out.controller.id = in.cdevice.which;
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            out.type = PlatformEventType::ControllerRemoved;
            // On removal SDL gives the instance id, not a device index, so it matches the keys of
            // controllers_.
            out.controller.id = in.cdevice.which;
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            out.type = in.type == SDL_CONTROLLERBUTTONDOWN ? PlatformEventType::ControllerButtonDown
                                                           : PlatformEventType::ControllerButtonUp;
            out.controller.id = in.cbutton.which;
            out.controller.button = ToControllerButton(in.cbutton.button);
            out.controller.value = in.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f;
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            out.type = PlatformEventType::ControllerAxis;
            out.controller.id = in.caxis.which;
            out.controller.axis = ToControllerAxis(in.caxis.axis);
            // -32768..32767 onto -1..1, so that full deflection reads exactly ±1.
            const float v = static_cast<float>(in.caxis.value);
            // The negative side has one more step than the positive, hence two divisors: -16384
            // gives exactly -0.5, while 16384 gives slightly more than 0.5.
            out.controller.value = std::clamp(v < 0 ? v / 32768.0f : v / 32767.0f, -1.0f, 1.0f);
            return true;
        }
        // The sensor's kind is not checked here; the constructor opens accelerometers alone. SDL
        // reports these in m/s^2 with gravity included.
        case SDL_SENSORUPDATE:
            out.type = PlatformEventType::Accelerometer;
            out.accelerometer.x = in.sensor.data[0];
            out.accelerometer.y = in.sensor.data[1];
            out.accelerometer.z = in.sensor.data[2];
            return true;
        case SDL_WINDOWEVENT: return TranslateWindowEvent(in.window, out);
        case SDL_APP_TERMINATING: out.type = PlatformEventType::AppTerminating; return true;
        case SDL_APP_LOWMEMORY: out.type = PlatformEventType::AppLowMemory; return true;
        case SDL_APP_WILLENTERBACKGROUND: out.type = PlatformEventType::AppWillEnterBackground; return true;
        case SDL_APP_DIDENTERBACKGROUND: out.type = PlatformEventType::AppDidEnterBackground; return true;
        case SDL_APP_WILLENTERFOREGROUND: out.type = PlatformEventType::AppWillEnterForeground; return true;
        case SDL_APP_DIDENTERFOREGROUND: out.type = PlatformEventType::AppDidEnterForeground; return true;
        default: return false;
    }
}

EventPump::EventPump() {
    // The phone's back key is the game's (it closes panels, pauses), not the system's.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // If the combined start fails, events are started alone, so keyboard, mouse and touch still
    // work without controllers or sensors.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        LogWarning(std::string("input: controllers and sensors unavailable: ") + SDL_GetError());
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    }
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            if (SDL_Sensor* s = SDL_SensorOpen(i)) sensors_.push_back(s);
}

EventPump::~EventPump() {
    // Devices are closed before their subsystems quit, because the handles are not valid
    // afterwards.
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    for (SDL_Sensor* s : sensors_) SDL_SensorClose(s);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

bool EventPump::CanRumble() const {
    for (const auto& [id, c] : controllers_)
        if (SDL_GameControllerHasRumble(c)) return true;
    return false;
}

void EventPump::Rumble(float strength, float seconds) {
    // Strength 0.5 becomes 32767, as the fraction is cut off, and 1 becomes the full 65535.
    // Out-of-range strengths are clamped, and a negative duration counts as zero.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    const auto ms = static_cast<Uint32>(std::max(0.0f, seconds) * 1000);
    // Both motors get the same level. A new call replaces the rumble still running, so strength 0
    // stops it; a controller without rumble just fails, and the result is ignored.
    for (const auto& [id, c] : controllers_) SDL_GameControllerRumble(c, level, level, ms);
}

// Appends to out without clearing it, so a caller that reuses the vector must empty it first. The
// result counts the events added by this call.
size_t EventPump::Poll(std::vector<PlatformEvent>& out) {
    const size_t before = out.size();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        PlatformEvent ev;
        if (!Translate(e, ev)) continue;
        if (ev.type == PlatformEventType::ControllerAdded) {
            // A controller must be open before SDL reports its buttons and axes. If opening fails,
            // the arrival is not passed on either.
            SDL_GameController* c = SDL_GameControllerOpen(ev.controller.id);
            if (!c) {
                LogWarning(std::string("input: cannot open a game controller: ") + SDL_GetError());
                continue;
            }
            ev.controller.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            // Controllers present at start are announced again by the platform; open each once.
            if (!controllers_.emplace(ev.controller.id, c).second) {
                // Opening a controller twice returns the same handle with a raised reference
                // count, so this close undoes the second open and leaves the stored one usable.
                // The repeated arrival is dropped.
                SDL_GameControllerClose(c);
                continue;
            }
        } else if (ev.type == PlatformEventType::ControllerRemoved) {
            auto it = controllers_.find(ev.controller.id);
            // A controller that was not opened here was not announced to the caller, so its
            // removal is dropped too.
            if (it == controllers_.end()) continue;
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
        }
        // Poll sets this flag and does not clear it, so one request stays on across later polls.
        // The event itself is still passed on below.
        if (ev.type == PlatformEventType::Quit || ev.type == PlatformEventType::WindowCloseRequested) quitRequested_ = true;
        out.push_back(ev);
    }
    return out.size() - before;
}

}  // namespace eng
