#pragma once
// Platform events into the interface and the device services, for one world. The app
// hands every event to Handle (between frames: input that arrives then belongs to the
// next frame) and keeps the screen size current; the router is a system of the world,
// whose BeginFrame drives what is held over time.
//
// Pointers: the left mouse button and every finger go to the controls under them (see
// PointerRouter; mouse events the platform made from touches are skipped). Dragging with
// the right mouse button anywhere drags the bound touch pad (the camera).
//
// Keys and gamepad act through the same on-screen controls the game reads, and only on
// what a finger could reach: a control under a panel (its centre is covered) ignores its
// key. The key table (KeyMap, InputBindings.h) says which keys and buttons do what:
//   Gas, Brake          hold the gas / brake control's pointer (also the triggers)
//   Left, Right         hold the steering buttons (also the left stick); where those are
//                       hidden and a steering wheel takes input, they turn the wheel
//   Handbrake           hold the handbrake
//   Camera, Light       press the camera / light button
//   Map                 press the map button, or the map's close button when it is open
//   Back                press the topmost reachable button marked `cancel` (a panel's
//                       way out); with none, the pause button
//   TiltLeft, TiltRight tilt (also the right stick), written as the device's
//                       acceleration while no real accelerometer has reported
//   F11, Alt+Enter      commands.toggleFullscreen      Ctrl+Q   commands.quit
// A "press" is a full click: pointer down and up, then the button's press.
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/input/InputBindings.h"
#include "engine/input/PointerRouter.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/ui_render/UiLayout.h"

#include <array>
#include <functional>
#include <set>

namespace eng {

class SteeringWheel;
class TouchPad;

struct InputCommands {
    std::function<void()> toggleFullscreen;
    std::function<void()> quit;
};

class InputRouter : public System {
public:
    explicit InputRouter(World& world, InputBindings bindings = {});
    ~InputRouter() override;
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Replaces the table and resolves it now (again after every scene load).
    void SetBindings(InputBindings bindings);
    // The router of the running app; null headless.
    static InputRouter* Current() { return current_; }
    void Rebind();
    Object* bound(Control c) const { return bound_[static_cast<size_t>(c)].get(); }
    void SetKeyMap(KeyMap map);
    const KeyMap& keyMap() const { return keyMap_; }
    // While set, every key press (no repeats) and gamepad button press goes to `capture`
    // alone (the settings waiting for a key to remap); it returns true when it is done and
    // is then dropped. A scene load drops it too.
    using Capture = std::function<bool(const PlatformEvent&)>;
    void CaptureNextPress(Capture capture);
    bool capturing() const { return static_cast<bool>(capture_); }
    // Whether a finger could press this control now: it takes input and is the topmost
    // control at its own centre.
    bool Reachable(const Object* control);
    // Whether a gamepad has been connected or used since the start.
    bool gamepadSeen() const { return gamepadSeen_; }
    void SetCommands(InputCommands commands) { commands_ = std::move(commands); }
    // The drawable in pixels and the pixels per window point (mouse positions are points).
    void SetScreen(glm::ivec2 drawablePixels, float pixelsPerPoint);

    void Handle(const PlatformEvent& e);
    // A pointer is down on this control (the pressed look).
    bool IsPressed(const Object* control) const { return pointers_.IsPressed(control); }
    bool accelerometerSeen() const { return accelerometerSeen_; }
    const PointerRouter& pointers() const { return pointers_; }

    void BeginFrame() override;
    void SceneUnloading() override;

    // Degrees per second a key or stick turns the steering wheel at.
    static constexpr float kWheelTurnRate = 540;
    static constexpr float kTiltRate = 3;           // full tilt per second, keys
    static constexpr float kTiltAcceleration = 0.6f;  // g sideways at full emulated tilt

private:
    struct VirtualHold {
        bool held = false;
        uint64_t token = 0;
    };
    Vec2 ToScreen(float xPoints, float yPoints) const;
    Vec2 TouchToScreen(float x, float y) const;
    const UiLayout& Layout();
    void HandleKey(const PlatformEvent& e);
    void HandleController(const PlatformEvent& e);
    void Click(Control c);
    void PressAction(Action a);
    void Back();
    bool ActionHeld(Action a) const;
    Object* Resolve(Control c);
    void UpdateHolds();
    void SetHold(Control c, bool held);
    bool WheelMode();
    void TurnWheel(float dt);
    void EmulateTilt(float dt);
    void ReleaseAll();
    void ReleaseVirtual();
    bool Captured(const PlatformEvent& e);
    bool KeyHeld(eng::Key k) const { return keys_.count(k) != 0; }
    bool PadHeld(ControllerButton b) const { return padButtons_.count(b) != 0; }

    World& world_;
    InputBindings bindings_;
    InputCommands commands_;
    KeyMap keyMap_ = KeyMap::Defaults();
    Capture capture_;
    uint64_t captureSerial_ = 0;
    bool gamepadSeen_ = false;
    std::array<Ref<Object>, kControlCount> bound_;
    std::array<VirtualHold, kControlCount> holds_;
    PointerRouter pointers_;
    UiLayout layout_;
    glm::ivec2 screen_{1280, 720};
    float pixelsPerPoint_ = 1;
    std::set<eng::Key> keys_;
    std::set<ControllerButton> padButtons_;
    float leftStickX_ = 0, rightStickX_ = 0, leftTrigger_ = 0, rightTrigger_ = 0;
    Ref<TouchPad> rightDragPad_;
    float rightDragScale_ = 1;  // screen pixels per unit of the dragged pad's canvas
    Ref<SteeringWheel> turnedWheel_;  // held by keys or the stick
    float wheelPointerAngle_ = 0;
    float tilt_ = 0;
    bool accelerometerSeen_ = false;
    int sceneListener_ = 0;
    static inline InputRouter* current_ = nullptr;
};

}  // namespace eng
