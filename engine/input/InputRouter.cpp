/*
 * Turns platform events into pointer input, held controls and device acceleration. Handle records
 * keys, buttons and axes as they arrive; UpdateHolds derives from that state which controls are
 * held, while PressAction clicks at once. BeginFrame repeats the holds and moves the wheel and the
 * emulated tilt on by the frame's time. Keys and gamepad must find a control Reachable before they
 * take hold of it or click it. Losing focus, unloading a scene and destroying the router all go
 * through SceneUnloading, so held controls are let go.
 */
#include "engine/input/InputRouter.h"

#include "engine/core/Object.h"
#include "engine/input/UiHitTest.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/TouchPad.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kStandardGravity = 9.80665f;
constexpr float kTriggerHeld = 0.35f;
constexpr float kStickHeld = 0.5f;    // a stick pushed this far holds a steering button
// At or below this the stick is ignored and the keys decide. Above it the raw value is used
// without rescaling, so the output starts at just over 0.2.
constexpr float kStickDead = 0.2f;

// Takes null so that callers can pass bound(c) straight in: an unbound control and an object
// without the component both give null.
template <class T>
T* On(Object* o) {
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

InputRouter::InputRouter(World& world, InputBindings bindings) : world_(world), bindings_(std::move(bindings)) {
    world_.AddSystem(this);
    current_ = this;
    sceneListener_ = world_.AddSceneLoadedListener([this](const std::string&) { Rebind(); });
    // The listener only hears of later loads, so what is already in the world is bound here.
    Rebind();
}

InputRouter::~InputRouter() {
    // A router made later may have taken current_ over; it must not be cleared by an older one
    // going away.
    if (current_ == this) current_ = nullptr;
    // Letting go reaches into the world's components, so the world must outlive the router.
    ReleaseAll();
    world_.RemoveSceneLoadedListener(sceneListener_);
    world_.RemoveSystem(this);
}

void InputRouter::SetBindings(InputBindings bindings) {
    bindings_ = std::move(bindings);
    Rebind();
}

void InputRouter::Rebind() {
    // Old holds go before the slots change, since their tokens belong to the old controls. The
    // keys_ set is kept, so UpdateHolds below takes hold of the new controls for keys that are
    // still down.
    ReleaseVirtual();
    for (Control c : kAllControls) bound_[static_cast<size_t>(c)] = Resolve(c);
    UpdateHolds();
}

Object* InputRouter::Resolve(Control c) {
    // A resolver may answer null for a single control, which then falls back to its path. With an
    // empty path the slot stays null, and Click tries again later.
    if (bindings_.resolve)
        if (Object* o = bindings_.resolve(world_, c)) return o;
    const std::string& path = bindings_.path(c);
    return path.empty() ? nullptr : world_.Find(path, true);
}

void InputRouter::SetScreen(glm::ivec2 drawablePixels, float pixelsPerPoint) {
    // Sizes of zero or less are ignored and the last good ones stay, so the conversions below
    // always have a positive screen and scale.
    if (drawablePixels.x > 0 && drawablePixels.y > 0) screen_ = drawablePixels;
    if (pixelsPerPoint > 0) pixelsPerPoint_ = pixelsPerPoint;
}

Vec2 InputRouter::ToScreen(float xPoints, float yPoints) const {
    // Mouse y runs down from the top, screen y up from the bottom. With a height of 720 and 2
    // pixels per point, y = 100 becomes 720 - 200 = 520.
    return {xPoints * pixelsPerPoint_, static_cast<float>(screen_.y) - yPoints * pixelsPerPoint_};
}

Vec2 InputRouter::TouchToScreen(float x, float y) const {
    // Finger positions are fractions of the screen: on 1280 by 720, (0.25, 0.25) becomes (320,
    // 540).
    return {x * static_cast<float>(screen_.x), (1 - y) * static_cast<float>(screen_.y)};
}

// Every caller gets a reference to the same layout_, so a later call can change what an earlier
// reference shows.
const UiLayout& InputRouter::Layout() {
    layout_.Build(world_, screen_);
    return layout_;
}

void InputRouter::Handle(const PlatformEvent& e) {
    using T = PlatformEventType;
    const PointerId mouse{PointerId::Mouse, 0};
    switch (e.type) {
        case T::MouseDown:
        case T::MouseUp:
        case T::MouseMove: {
            if (e.mouse.fromTouch) return;  // the fingers themselves come as finger events
            const Vec2 p = ToScreen(e.mouse.x, e.mouse.y);
            if (e.type == T::MouseMove) {
                pointers_.Move(mouse, p);
                if (TouchPad* pad = rightDragPad_.get()) pad->TouchMove(p / rightDragScale_);
            } else if (e.mouse.button == MouseButton::Left) {
                e.type == T::MouseDown ? pointers_.Down(mouse, p, Layout()) : pointers_.Up(mouse, p, Layout());
            } else if (e.mouse.button == MouseButton::Right) {
                // Any right press or release first ends the drag in progress, so a second press
                // without a release between them leaves no pad held.
                if (TouchPad* pad = rightDragPad_.get()) pad->TouchUp();
                rightDragPad_.reset();
                if (TouchPad* pad = On<TouchPad>(bound(Control::TouchPad)); pad && e.type == T::MouseDown) {
                    // In the pad's own canvas units, as a finger's drag (canvases may differ in scale).
                    const UiLayout& layout = Layout();
                    const UiElement* el = layout.Find(pad->object());
                    // Kept for the whole drag, so that moves are divided by the same scale as the
                    // press: at scale 2, 100 pixels are 50 units.
                    rightDragScale_ = el ? layout.canvases()[el->canvas].scale : UiLayout::ScreenScale(screen_);
                    if (pad->TouchDown(p / rightDragScale_)) rightDragPad_ = pad;
                }
            }
            return;
        }
        case T::FingerDown:
        case T::FingerMove:
        case T::FingerUp: {
            const PointerId finger{PointerId::Finger, e.touch.fingerId};
            const Vec2 p = TouchToScreen(e.touch.x, e.touch.y);
            if (e.type == T::FingerDown) pointers_.Down(finger, p, Layout());
            if (e.type == T::FingerMove) pointers_.Move(finger, p);
            if (e.type == T::FingerUp) pointers_.Up(finger, p, Layout());
            return;
        }
        case T::KeyDown:
        case T::KeyUp: HandleKey(e); return;
        case T::ControllerButtonDown:
        case T::ControllerButtonUp:
        case T::ControllerAxis:
        case T::ControllerRemoved: HandleController(e); return;
        case T::Accelerometer:
            // The platform reports the push that holds the device up, in m/s² (lying face up:
            // +z); the game reads gravity's pull in g (face up: z = -1).
            accelerometerSeen_ = true;
            // From the first report on, accelerometerSeen_ stays true and EmulateTilt no longer
            // writes, so the two never compete.
            Services::device().SetAcceleration(-Vec3(e.accelerometer.x, e.accelerometer.y, e.accelerometer.z) / kStandardGravity);
            return;
        case T::WindowResized:
            // 2560 pixels across 1280 points give 2 pixels per point. A width of 0 would divide by
            // zero, so it gives 1 instead.
            SetScreen({e.window.pixelWidth, e.window.pixelHeight},
                      e.window.width > 0 ? static_cast<float>(e.window.pixelWidth) / static_cast<float>(e.window.width) : 1.0f);
            return;
        case T::WindowFocusLost:
        case T::WindowHidden:
        case T::AppWillEnterBackground: ReleaseAll(); return;  // their key-ups will never come
        default: return;
    }
}

void InputRouter::HandleKey(const PlatformEvent& e) {
    const eng::Key k = e.key.key;
    // Releases come before the capture check, so a key that was down when a capture began is still
    // let go.
    if (e.type == PlatformEventType::KeyUp) {
        keys_.erase(k);
        UpdateHolds();
        return;
    }
    if (k == eng::Key::Unknown) return;
    // Otherwise a key still held from before the capture would answer it with its repeats.
    if (e.key.repeat && capture_) return;
    if (Captured(e)) return;
    const bool ctrl = e.key.modifiers & kModCtrl, alt = e.key.modifiers & kModAlt;
    if (!e.key.repeat) {
        if (k == eng::Key::F11 || (alt && k == eng::Key::Enter)) {
            if (commands_.toggleFullscreen) commands_.toggleFullscreen();
            return;
        }
        if (ctrl && k == eng::Key::Q) {
            if (commands_.quit) commands_.quit();
            return;
        }
        // With Ctrl or Alt down nothing is clicked, but the key still enters keys_ below and can
        // hold a control.
        if (!ctrl && !alt)
            for (Action a : kAllActions)
                if (std::ranges::find(keyMap_.Keys(a), k) != keyMap_.Keys(a).end()) PressAction(a);
    }
    keys_.insert(k);
    UpdateHolds();
}

void InputRouter::HandleController(const PlatformEvent& e) {
    const auto& c = e.controller;
    switch (e.type) {
        case PlatformEventType::ControllerButtonDown:
            gamepadSeen_ = true;
            if (Captured(e)) return;
            padButtons_.insert(c.button);
            for (Action a : kAllActions)
                if (std::ranges::find(keyMap_.Buttons(a), c.button) != keyMap_.Buttons(a).end()) PressAction(a);
            break;
        case PlatformEventType::ControllerButtonUp: padButtons_.erase(c.button); break;
        case PlatformEventType::ControllerAxis:
            // Small readings of a resting stick do not count as a gamepad in use.
            if (std::abs(c.value) > kStickHeld) gamepadSeen_ = true;
            if (c.axis == ControllerAxis::LeftX) leftStickX_ = c.value;
            if (c.axis == ControllerAxis::RightX) rightStickX_ = c.value;
            if (c.axis == ControllerAxis::TriggerLeft) leftTrigger_ = c.value;
            if (c.axis == ControllerAxis::TriggerRight) rightTrigger_ = c.value;
            break;
        case PlatformEventType::ControllerRemoved:
            // The buttons and axes are reset here rather than by further events, and UpdateHolds
            // below then lets go of what they held.
            padButtons_.clear();
            leftStickX_ = rightStickX_ = leftTrigger_ = rightTrigger_ = 0;
            break;
        default: return;
    }
    UpdateHolds();
}

void InputRouter::CaptureNextPress(Capture capture) {
    capture_ = std::move(capture);
    ++captureSerial_;
}

bool InputRouter::Captured(const PlatformEvent& e) {
    if (!capture_) return false;
    const Capture c = capture_;  // it may set a new capture while it runs
    const uint64_t serial = captureSerial_;
    // A capture that sets a successor raises the serial, say from 5 to 6. The values then differ
    // and the successor is kept, even if the first returned true.
    if (c(e) && captureSerial_ == serial) capture_ = nullptr;
    // The press is used up even when the capture returns false and goes on waiting.
    return true;
}

void InputRouter::SetKeyMap(KeyMap map) {
    keyMap_ = std::move(map);
    // Keys already down may now mean other actions, so the holds are worked out again at once.
    UpdateHolds();
}

// One key or button is enough: letting go of W while Up is still down keeps the gas on.
bool InputRouter::ActionHeld(Action a) const {
    for (eng::Key k : keyMap_.Keys(a))
        if (KeyHeld(k)) return true;
    for (ControllerButton b : keyMap_.Buttons(a))
        if (PadHeld(b)) return true;
    return false;
}

void InputRouter::PressAction(Action a) {
    switch (a) {
        case Action::Camera: Click(Control::Camera); return;
        case Action::Light: Click(Control::Light); return;
        case Action::Map:
            // A map button that cannot be reached is taken to mean that the map is open, so the
            // same key then closes it.
            if (Object* open = bound(Control::Map); open && Reachable(open))
                Click(Control::Map);
            else
                Click(Control::MapClose);
            return;
        case Action::Back: Back(); return;
        default: return;  // held, not pressed
    }
}

bool InputRouter::Reachable(const Object* control) {
    if (!control) return false;
    const auto* button = control->GetComponent<Button>();
    const auto* pe = control->GetComponent<PointerEvents>();
    const auto* wheel = control->GetComponent<SteeringWheel>();
    // One component that takes input is enough; the object need not have all three.
    if (!(button && button->IsPressable()) && !(pe && AcceptsInput(*pe)) && !(wheel && AcceptsInput(*wheel)))
        return false;
    const UiLayout& layout = Layout();
    const std::optional<UiRect> rect = layout.RectOnScreen(control);
    // Only the centre counts: a panel over a corner does not block the control, one over the
    // centre does.
    return rect && ControlOf(layout, HitTest(layout, rect->center())) == control;
}

void InputRouter::Back() {
    // The topmost panel's way out: the last-drawn cancel button that is not covered.
    const UiLayout& layout = Layout();
    // Collected before testing, because Reachable calls Layout, which builds the very layout_
    // being walked here.
    std::vector<Object*> cancels;
    for (const UiElement& e : layout.elements())
        if (e.parts.button && e.parts.button->cancel && !layout.canvases()[e.canvas].worldSpace) cancels.push_back(e.object);
    for (auto it = cancels.rbegin(); it != cancels.rend(); ++it)
        if (Reachable(*it)) {
            (*it)->GetComponent<Button>()->Press();
            return;
        }
    Click(Control::Pause);
}

void InputRouter::Click(Control c) {
    Ref<Object>& slot = bound_[static_cast<size_t>(c)];
    if (!slot) slot = Resolve(c);  // made after the scene loaded, or gone with an old one
    Object* o = slot.get();
    if (!o || !Reachable(o)) return;
    // The pointer goes down and up before the button's press. A token of 0 means the hold was
    // refused; the button below is pressed all the same.
    if (auto* pe = o->GetComponent<PointerEvents>())
        if (const uint64_t token = pointers_.HoldEvents(*pe)) pointers_.ReleaseEvents(token);
    if (auto* b = o->GetComponent<Button>()) b->Press();
}

// True when the wheel takes input and the left steering button does not; the right button is not
// asked.
bool InputRouter::WheelMode() {
    auto* wheel = On<SteeringWheel>(bound(Control::SteeringWheel));
    if (!wheel || !AcceptsInput(*wheel)) return false;
    auto* left = On<PointerEvents>(bound(Control::Left));
    return !(left && AcceptsInput(*left));
}

void InputRouter::UpdateHolds() {
    const bool wheelMode = WheelMode();
    SetHold(Control::Gas, ActionHeld(Action::Gas) || rightTrigger_ > kTriggerHeld);
    SetHold(Control::Brake, ActionHeld(Action::Brake) || leftTrigger_ > kTriggerHeld);
    // In wheel mode the side buttons are let go, so that one key does not steer through both them
    // and the wheel.
    SetHold(Control::Left, !wheelMode && (ActionHeld(Action::Left) || leftStickX_ < -kStickHeld));
    SetHold(Control::Right, !wheelMode && (ActionHeld(Action::Right) || leftStickX_ > kStickHeld));
    SetHold(Control::Handbrake, ActionHeld(Action::Handbrake));
}

// Safe to repeat with the same value: a token of 0 means no hold, so nothing is released twice or
// taken twice.
void InputRouter::SetHold(Control c, bool held) {
    VirtualHold& h = holds_[static_cast<size_t>(c)];
    if (!held) {
        if (h.token) pointers_.ReleaseEvents(h.token);
        h = {};
        return;
    }
    h.held = true;
    // A hold once taken is not tested with Reachable again, so a panel opening over the control
    // does not end it here.
    if (h.token) return;
    // Tried again every frame while refused: the control may come out from under a panel.
    if (auto* pe = On<PointerEvents>(bound(c)); pe && Reachable(pe->object())) h.token = pointers_.HoldEvents(*pe);
}

void InputRouter::BeginFrame() {
    const float dt = world_.time().unscaledDeltaTime;  // interface time: works while paused
    UpdateHolds();
    TurnWheel(dt);
    EmulateTilt(dt);
}

void InputRouter::TurnWheel(float dt) {
    float want = 0;
    if (WheelMode()) {
        const bool left = ActionHeld(Action::Left), right = ActionHeld(Action::Right);
        // The stick wins over the keys. Left and right together cancel to 0, which lets the wheel
        // go.
        want = std::abs(leftStickX_) > kStickDead ? leftStickX_ : static_cast<float>(right) - static_cast<float>(left);
    }
    auto* wheel = On<SteeringWheel>(bound(Control::SteeringWheel));
    if (turnedWheel_ && (turnedWheel_.get() != wheel || want == 0)) {
        turnedWheel_->PointerUp();  // let go: the wheel turns back on its own
        turnedWheel_.reset();
    }
    if (want == 0 || !wheel) return;
    if (!turnedWheel_) {
        // {0, 1} points straight up from the centre, which matches the pointer angle of 0 set
        // below.
        if (wheel->held() || !Reachable(wheel->object()) || !wheel->PointerDown({0, 1})) return;  // a finger has it
        turnedWheel_ = wheel;
        wheelPointerAngle_ = 0;
    }
    const float limit = kWheelTurnRate * dt;
    // The target is a share of the full lock: with a maximum of 400 and want 0.5 it is 200. From
    // 0, a frame of 0.02 s allows 540 * 0.02 = 10.8 degrees towards it.
    float turn = math::Clamp(want * wheel->maximumSteeringAngle - wheel->angle(), -limit, limit);
    // The wheel follows a pointer circling its centre; steps under half a turn keep
    // their direction.
    while (std::abs(turn) > 1e-4f) {
        // A slow frame of 0.5 s may allow 270 degrees, which goes out as three steps of 90.
        const float step = math::Clamp(turn, -90, 90);
        wheelPointerAngle_ += step;
        turn -= step;
        // The angle is measured from straight up towards the right, hence sine for x and cosine
        // for y: 90 degrees gives (1, 0).
        const float a = wheelPointerAngle_ * math::kDeg2Rad;
        wheel->PointerMove({std::sin(a), std::cos(a)});
    }
}

void InputRouter::EmulateTilt(float dt) {
    if (accelerometerSeen_) return;
    const float keys = static_cast<float>(ActionHeld(Action::TiltRight)) - static_cast<float>(ActionHeld(Action::TiltLeft));
    const float target = std::abs(rightStickX_) > kStickDead ? rightStickX_ : keys;
    // Tilt eases in and out: at 3 per second, going from level to full takes a third of a second.
    tilt_ = math::MoveTowards(tilt_, target, kTiltRate * dt);
    const float x = kTiltAcceleration * tilt_;
    // z is chosen so that the vector keeps a length of 1 g: full tilt gives x = 0.6 and z = -0.8.
    // The max keeps the root's argument from going negative.
    Services::device().SetAcceleration({x, 0, -std::sqrt(std::max(0.0f, 1 - x * x))});
}

void InputRouter::ReleaseVirtual() {
    for (VirtualHold& h : holds_) {
        if (h.token) pointers_.ReleaseEvents(h.token);
        h = {};
    }
    if (turnedWheel_) turnedWheel_->PointerUp();
    turnedWheel_.reset();
}

// Leaves keys_ and the gamepad state alone, so what is still down can take hold again in the next
// scene.
void InputRouter::SceneUnloading() {
    capture_ = nullptr;
    pointers_.CancelAll();
    if (TouchPad* pad = rightDragPad_.get()) pad->TouchUp();
    rightDragPad_.reset();
    ReleaseVirtual();
}

void InputRouter::ReleaseAll() {
    // The input state is emptied as well, or the next UpdateHolds would take the released controls
    // straight back.
    keys_.clear();
    padButtons_.clear();
    leftStickX_ = rightStickX_ = leftTrigger_ = rightTrigger_ = 0;
    tilt_ = 0;
    SceneUnloading();
}

}  // namespace eng
