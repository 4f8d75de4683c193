/*
 * Drives keys, gamepad input and accelerometer events through the router and checks what they do
 * to on-screen controls, the steering wheel and the device's tilt. Each test presses through the
 * fixture's helpers, steps the world where an effect needs time, then reads counters or held
 * state. Bindings name controls by path, so the objects must sit under the canvas with matching
 * names. The panel tests add a full-screen cover on top of the same controls to check what a key
 * may reach.
 */
#include "InputFixture.h"

#include "engine/services/Services.h"
#include "engine/ui/SteeringWheel.h"

namespace eng::test {
namespace {

using T = PlatformEventType;

class ControlsTest : public InputTest {
protected:
    // The base set-up comes first because it makes the canvas and the router that the rest of this
    // method uses.
    void SetUp() override {
        InputTest::SetUp();
        gas = AddButton("BtnGas", {1, 0}, {-120, 120}, {160, 160}, gasN);
        brake = AddButton("BtnBrake", {1, 0}, {-300, 120}, {160, 160}, brakeN);
        left = AddButton("BtnLeft", {0, 0}, {120, 120}, {160, 160}, leftN);
        right = AddButton("BtnRight", {0, 0}, {300, 120}, {160, 160}, rightN);
        handbrake = AddButton("BtnStop", {1, 0}, {-120, 300}, {160, 160}, stopN);
        camera = AddButton("BtnCamera", {0, 1}, {70, -70}, {100, 100}, cameraN);
        pause = AddButton("BtnPause", {1, 1}, {-70, -70}, {100, 100}, pauseN);
        wheelObj = Rect("Wheel", nullptr, {0, 0}, {200, 200}, {300, 300});
        wheel = wheelObj->AddComponent<SteeringWheel>();
        // The wheel starts hidden, so steering input goes to the left and right buttons until a
        // test swaps them.
        wheelObj->SetActive(false);
        InputBindings b;
        b.gas = "Canvas/BtnGas";
        b.brake = "Canvas/BtnBrake";
        b.left = "Canvas/BtnLeft";
        b.right = "Canvas/BtnRight";
        b.handbrake = "Canvas/BtnStop";
        b.camera = "Canvas/BtnCamera";
        b.pause = "Canvas/BtnPause";
        b.steeringWheel = "Canvas/Wheel";
        router->SetBindings(b);
    }
    bool Held(Object* o) const { return o->GetComponent<PointerEvents>()->held(); }
    // At the default step 60 frames make one second, which the ramp and return times in the tests
    // rely on.
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    void PadButton(ControllerButton b, bool down) {
        router->Handle(Pad(down ? T::ControllerButtonDown : T::ControllerButtonUp, b));
    }

    Device device;
    // Takes the address of device, so it is declared after it and destroyed before it.
    ScopedServices services{nullptr, &device, nullptr};
    Counts gasN, brakeN, leftN, rightN, stopN, cameraN, pauseN;
    Object *gas, *brake, *left, *right, *handbrake, *camera, *pause, *wheelObj;
    SteeringWheel* wheel;
};

TEST_F(ControlsTest, KeysHoldTheGasControlLikeAFinger) {
    Press(Key::W);
    EXPECT_TRUE(Held(gas));
    // Two keys on one control make a single hold: the second press adds no pointer down, and the
    // pointer up comes when the last key is lifted.
    Press(Key::Up);
    Lift(Key::W);
    EXPECT_TRUE(Held(gas)) << "Up still holds it";
    Lift(Key::Up);
    EXPECT_FALSE(Held(gas));
    EXPECT_EQ(gasN.downs, 1);
    EXPECT_EQ(gasN.ups, 1);
    EXPECT_EQ(gasN.clicks, 0) << "holding is not clicking";
    // Gas and brake together, as a player's two thumbs would.
    Press(Key::S);
    Press(Key::Space);
    Press(Key::A);
    EXPECT_TRUE(Held(brake) && Held(handbrake) && Held(left));
    EXPECT_FALSE(Held(right));
}

TEST_F(ControlsTest, GamepadTriggersAndButtonsHoldTheSameControls) {
    router->Handle(Axis(ControllerAxis::TriggerRight, 0.2f));
    EXPECT_FALSE(Held(gas)) << "a light touch of the trigger";
    router->Handle(Axis(ControllerAxis::TriggerRight, 0.9f));
    router->Handle(Axis(ControllerAxis::TriggerLeft, 1.0f));
    PadButton(ControllerButton::A, true);
    EXPECT_TRUE(Held(gas) && Held(brake) && Held(handbrake));
    // With the wheel hidden, the stick acts as a key would and holds the left button.
    router->Handle(Axis(ControllerAxis::LeftX, -0.8f));
    EXPECT_TRUE(Held(left));
    router->Handle(Axis(ControllerAxis::TriggerRight, 0));
    PadButton(ControllerButton::A, false);
    EXPECT_FALSE(Held(gas));
    EXPECT_FALSE(Held(handbrake));
    // A pad that goes away lets everything go.
    PlatformEvent removed;
    removed.type = T::ControllerRemoved;
    router->Handle(removed);
    EXPECT_FALSE(Held(brake) || Held(left));
}

TEST_F(ControlsTest, KeysClickTheirButtonsOncePerPress) {
    Press(Key::C);
    Lift(Key::C);
    PlatformEvent repeat = KeyEvent(T::KeyDown, Key::Escape);
    Press(Key::Escape);
    repeat.key.repeat = true;
    router->Handle(repeat);
    router->Handle(repeat);
    EXPECT_EQ(cameraN.clicks, 1);
    EXPECT_EQ(cameraN.downs, 1);
    EXPECT_EQ(cameraN.ups, 1);
    EXPECT_EQ(pauseN.clicks, 1) << "auto-repeat does not click again";
    // Back and Start each click pause, taking it from 1 to 3, and Y takes the camera from 1 to 2.
    Press(Key::AcBack);
    PadButton(ControllerButton::Start, true);
    PadButton(ControllerButton::Y, true);
    EXPECT_EQ(pauseN.clicks, 3);
    EXPECT_EQ(cameraN.clicks, 2);
    Press(Key::C, kModCtrl);  // a shortcut, not the camera
    EXPECT_EQ(cameraN.clicks, 2);
    // An unbound control's key does nothing; a button that does not take input is not pressed.
    Press(Key::M);
    pause->GetComponent<Button>()->interactable = false;
    Press(Key::Escape);
    EXPECT_EQ(pauseN.clicks, 3);
}

TEST_F(ControlsTest, WindowShortcutsGoToTheAppsCommands) {
    int fullscreen = 0, quit = 0;
    router->SetCommands({[&] { ++fullscreen; }, [&] { ++quit; }});
    Press(Key::F11);
    // F11 and Alt+Enter give the two fullscreen calls; Enter without Alt gives none.
    Press(Key::Enter, kModAlt);
    Press(Key::Enter);
    Press(Key::Q, kModCtrl);
    EXPECT_EQ(fullscreen, 2);
    EXPECT_EQ(quit, 1);
    // Q alone is also a tilt key, so half a second is run to let any tilt show.
    Frames(30);
    EXPECT_FLOAT_EQ(device.acceleration().x, 0) << "Ctrl+Q is no tilt";
}

TEST_F(ControlsTest, InWheelModeSteeringKeysAndTheStickTurnTheWheel) {
    // The game's wheel mode: steering buttons hidden, the wheel shown.
    left->SetActive(false);
    right->SetActive(false);
    wheelObj->SetActive(true);
    Frames(1);
    Press(Key::D);
    EXPECT_EQ(rightN.downs, 0);
    Frames(30);  // half a second at 540 degrees a second: full lock
    EXPECT_FLOAT_EQ(wheel->GetInput(), 1);
    EXPECT_TRUE(wheel->held());
    Lift(Key::D);
    Frames(1);
    EXPECT_FALSE(wheel->held());
    Frames(60);
    EXPECT_FLOAT_EQ(wheel->angle(), 0) << "released, it turns back on its own";
    // The stick is proportional: half deflection settles at half input, where a held key goes on
    // to full lock.
    router->Handle(Axis(ControllerAxis::LeftX, -0.5f));
    Frames(30);
    EXPECT_NEAR(wheel->GetInput(), -0.5f, 1e-3);
    router->Handle(Axis(ControllerAxis::LeftX, 0.05f));  // inside the dead zone
    Frames(1);
    EXPECT_FALSE(wheel->held());
    // In buttons mode the wheel is left alone and the keys hold the buttons.
    wheelObj->SetActive(false);
    left->SetActive(true);
    Press(Key::A);
    Frames(5);
    EXPECT_TRUE(Held(left));
}

TEST_F(ControlsTest, QAndETiltTheDeviceUntilARealAccelerometerSpeaks) {
    Frames(1);
    EXPECT_EQ(device.acceleration(), Vec3(0, 0, -1)) << "at rest: lying face up";
    Press(Key::E);
    // Ten frames are a sixth of a second, half of the ramp to full tilt.
    Frames(10);
    EXPECT_NEAR(device.acceleration().x, 0.3f, 1e-3) << "a third of a second to full tilt";
    Frames(20);
    EXPECT_NEAR(device.acceleration().x, InputRouter::kTiltAcceleration, 1e-4);
    EXPECT_GT(2 * device.acceleration().x, 1) << "beyond full lock for the game's tilt mode";
    Lift(Key::E);
    router->Handle(Axis(ControllerAxis::RightX, -1));
    // Swinging from full tilt on one side to full on the other takes twice the ramp, two thirds of
    // a second, which is 40 frames.
    Frames(40);
    EXPECT_NEAR(device.acceleration().x, -InputRouter::kTiltAcceleration, 1e-4);

    PlatformEvent accel;
    accel.type = T::Accelerometer;
    // Event values are in metres per second squared with the opposite sign: -4.903325 / 9.80665 is
    // -0.5, read back as +0.5. The stick is still pushed fully left, so this also shows that the
    // real sensor wins over it.
    accel.accelerometer = {-4.903325f, 0, 8.4927f};  // tilted right by 30 degrees
    router->Handle(accel);
    Frames(5);
    EXPECT_NEAR(device.acceleration().x, 0.5f, 1e-4);
    EXPECT_NEAR(device.acceleration().z, -0.866f, 1e-3);
    EXPECT_TRUE(router->accelerometerSeen());
}

TEST_F(ControlsTest, AHeldKeyWaitsForItsControlAndCarriesOverASceneLoad) {
    gas->SetActive(false);
    // The key goes down while its control is inactive. The router remembers it and takes hold on a
    // later frame, without a second press.
    Press(Key::W);
    EXPECT_FALSE(Held(gas));
    gas->SetActive(true);
    Frames(1);
    EXPECT_TRUE(Held(gas)) << "held once it takes input";

    // The next scene has its own gas button under the same path.
    Counts nextGas;
    world.SetSceneBuilder([&nextGas](World& w, const std::string&, std::vector<Object*>& roots, std::string&) {
        Object* c = w.CreatePrototype("Canvas");
        c->AddComponent<Canvas>();
        Object* b = w.CreatePrototype("BtnGas", c);
        b->AddComponent<Image>();
        // This gas control has no Button: being held needs just the pointer events.
        auto* pe = b->AddComponent<PointerEvents>();
        pe->onPointerDown.Add([&nextGas] { ++nextGas.downs; });
        roots.push_back(c);
        return true;
    });
    ASSERT_TRUE(world.LoadSceneNow("Next"));
    EXPECT_EQ(gasN.ups, 1) << "the old scene's control was let go before it went";
    Object* newGas = world.Find("Canvas/BtnGas");
    // The old gas belongs to the scene that was replaced, so its address is compared and nothing
    // is read through it.
    ASSERT_NE(newGas, gas);
    // The path is looked up again in the new scene, with no new call to SetBindings. The hold
    // moves over during the load itself, as no frame is stepped before the check.
    EXPECT_EQ(router->bound(Control::Gas), newGas);
    EXPECT_TRUE(Held(newGas)) << "W is still down";
    EXPECT_EQ(nextGas.downs, 1);
}

TEST_F(ControlsTest, TheResolverComesBeforeThePath) {
    InputBindings b;
    b.gas = "Canvas/BtnGas";
    b.brake = "Canvas/BtnBrake";
    // Gas resolves to the handbrake object despite its path. Brake gets null and falls back to its
    // path; Map has neither, so it is unbound.
    b.resolve = [this](World&, Control c) -> Object* { return c == Control::Gas ? handbrake : nullptr; };
    router->SetBindings(b);
    EXPECT_EQ(router->bound(Control::Gas), handbrake);
    EXPECT_EQ(router->bound(Control::Brake), brake) << "the path where the resolver has nothing";
    EXPECT_EQ(router->bound(Control::Map), nullptr);
}

TEST_F(ControlsTest, LosingFocusLetsHeldKeysGo) {
    Press(Key::W);
    PlatformEvent lost;
    lost.type = T::WindowFocusLost;
    router->Handle(lost);
    EXPECT_FALSE(Held(gas));
    // Losing focus must forget the key itself as well as release the control; a key still
    // remembered as down would take the gas again on the next frame.
    Frames(3);
    EXPECT_FALSE(Held(gas)) << "its key-up went to another window";
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// A modal panel: a full-screen backdrop with its way-out button.
class PanelKeysTest : public ControlsTest {
protected:
    Object* OpenPanel(const std::string& name, Counts& closeN) {
        // At 4000 units square and centred, it covers the whole 1280x720 screen. It is made after
        // the controls, so as a later sibling it lies on top of them.
        Object* panel = Rect(name, nullptr, {0.5f, 0.5f}, {0, 0}, {4000, 4000});
        panel->AddComponent<Image>();
        // The cancel flag marks this button as the one that the back action clicks.
        AddButton("Close", {0.5f, 0.5f}, {0, 0}, {200, 100}, closeN, panel)->GetComponent<Button>()->cancel = true;
        return panel;
    }
};

TEST_F(PanelKeysTest, ShortcutsAndHeldKeysDoNothingUnderAPanel) {
    Counts closeN;
    Object* panel = OpenPanel("Panel", closeN);
    Press(Key::C);
    Press(Key::W);
    Frames(2);
    EXPECT_EQ(cameraN.clicks, 0);
    EXPECT_FALSE(Held(gas));
    // The panel goes: the held key takes the gas as a finger would.
    panel->SetActive(false);
    Frames(1);
    EXPECT_TRUE(Held(gas));
    Press(Key::C);
    EXPECT_EQ(cameraN.clicks, 1);
}

TEST_F(PanelKeysTest, BackTakesTheTopmostPanelsWayOutOrPauses) {
    Counts lowerN, upperN;
    Object* lower = OpenPanel("Lower", lowerN);
    Object* upper = OpenPanel("Upper", upperN);
    Press(Key::Escape);
    EXPECT_EQ(upperN.clicks, 1);
    EXPECT_EQ(lowerN.clicks, 0);
    EXPECT_EQ(pauseN.clicks, 0) << "no pause panel over a panel";
    // Clicking Close just counts here, so the test hides each panel itself to uncover the next.
    upper->SetActive(false);
    PadButton(ControllerButton::B, true);
    EXPECT_EQ(lowerN.clicks, 1);
    lower->SetActive(false);
    Press(Key::Escape);
    EXPECT_EQ(pauseN.clicks, 1);
}

TEST_F(PanelKeysTest, TheMapKeyOpensTheMapAndClosesIt) {
    Counts mapN, closeN;
    AddButton("BtnMap", {0, 1}, {200, -70}, {100, 100}, mapN);
    Object* view = OpenPanel("MapView", closeN);
    // Hidden at first, so the first M reaches the map button; once the view is shown, the same key
    // clicks its Close instead.
    view->SetActive(false);
    InputBindings b;
    b.map = "Canvas/BtnMap";
    b.mapClose = "Canvas/MapView/Close";
    router->SetBindings(b);
    Press(Key::M);
    view->SetActive(true);  // as the map button would
    // M was not lifted in between. A key-down counts as a new press unless it carries the repeat
    // flag.
    Press(Key::M);
    EXPECT_EQ(mapN.clicks, 1);
    EXPECT_EQ(closeN.clicks, 1);
}

TEST_F(PanelKeysTest, TheKeyTableCanBeRemapped) {
    KeyMap map = KeyMap::Defaults();
    // Assigning replaces the action's whole list, so C no longer works the camera, while actions
    // left alone keep their defaults. The two clicks come from V and the shoulder button.
    map.Keys(Action::Camera) = {Key::V};
    map.Buttons(Action::Camera) = {ControllerButton::LeftShoulder};
    map.Keys(Action::Gas) = {Key::I};
    router->SetKeyMap(map);
    Press(Key::C);
    Press(Key::V);
    PadButton(ControllerButton::LeftShoulder, true);
    EXPECT_EQ(cameraN.clicks, 2);
    Press(Key::W);
    Frames(1);
    EXPECT_FALSE(Held(gas));
    Press(Key::I);
    Frames(1);
    EXPECT_TRUE(Held(gas));
}

TEST_F(PanelKeysTest, ACaptureTakesPressesUntilItIsDoneAndNothingElseActs) {
    std::vector<PlatformEventType> seen;
    // Returning true ends the capture. Here Escape does so, and that last press is still consumed:
    // it is recorded as the third event and does not click pause.
    router->CaptureNextPress([&seen](const PlatformEvent& e) {
        seen.push_back(e.type);
        return e.type == T::KeyDown && e.key.key == Key::Escape;
    });
    Press(Key::W);
    PadButton(ControllerButton::Y, true);
    // A frame is stepped because a key remembered as down would take hold of the gas here.
    Frames(1);
    EXPECT_FALSE(Held(gas)) << "the captured key holds nothing";
    Press(Key::Escape);
    EXPECT_EQ(pauseN.clicks, 0) << "the captured Esc goes back nowhere";
    EXPECT_EQ(seen, (std::vector<PlatformEventType>{T::KeyDown, T::ControllerButtonDown, T::KeyDown}));
    EXPECT_FALSE(router->capturing());
    Press(Key::C);
    EXPECT_EQ(cameraN.clicks, 1) << "done: the table acts again";

    // This capture would end at the first press, but none is sent, so the scene load is what
    // clears it.
    router->CaptureNextPress([](const PlatformEvent&) { return true; });
    world.SetSceneBuilder([](World&, const std::string&, std::vector<Object*>&, std::string&) { return true; });
    ASSERT_TRUE(world.LoadSceneNow("Empty"));
    EXPECT_FALSE(router->capturing()) << "a scene load drops it";
}

}  // namespace
}  // namespace eng::test
