/*
 * Checks how held buttons, the steering wheel and device tilt turn into the static driving values:
 * x for steering, y for throttle and brake, h for the handbrake. A test saves its settings, calls
 * Build for a control mode, then presses, lifts or tilts while the world steps in hundredths of a
 * second. The input gate is static as well, so a test that closes it has to open it again.
 */
#include "engine/core/World.h"
#include "engine/services/Device.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/vehicle/DriveValues.h"
#include "game/state/GameSaver.h"
#include "game/truck/DriveInput.h"
#include "game/truck/MobileControlsBinder.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class DriveInputTest : public ::testing::Test {
protected:
    PrefsStore prefs;
    Device device;
    ScopedServices services{&prefs, &device, nullptr};
    World world;
    MobileControlsBinder* binder = nullptr;

    // Set lr for the steering pair: their ramp follows the saved sensitivity, while gas and
    // handbrake reach full in 0.2 s.
    Object* Button(const char* name, bool lr = false) {
        Object* o = world.CreateObject(name);
        o->AddComponent<PointerEvents>();
        o->AddComponent<HoldInput>()->lrBtn = lr;
        return o;
    }
    // The mode is saved before the binder and the input exist, and the binder's fields are filled
    // before the first step. The wheel starts hidden, so wheel mode has something to show.
    void Build(int mode) {
        GameSaver::CControls(mode);
        Object* controls = world.CreateObject("Controls");
        binder = controls->AddComponent<MobileControlsBinder>();
        binder->gasButton = Button("Gas");
        binder->brakeButton = Button("Brake");
        binder->leftButton = Button("Left", true);
        binder->rightButton = Button("Right", true);
        binder->handbrakeButton = Button("Handbrake");
        Object* wheel = world.CreateObject("Wheel");
        wheel->AddComponent<SteeringWheel>();
        wheel->SetActive(false);
        binder->steeringWheel = wheel;
        world.CreateObject("Input")->AddComponent<DriveInput>();
        Run(0.02f);
    }
    void Press(const char* name) { world.Find(name)->GetComponent<PointerEvents>()->PointerDown(); }
    // The second argument lets Find reach inactive objects, so a button can be lifted even while
    // hidden; Press finds active ones.
    void Lift(const char* name) { world.Find(name, true)->GetComponent<PointerEvents>()->PointerUp(); }
    void Run(float seconds) {
        // Adding up 0.01 drifts slightly, and the small margin keeps a sum just under the end from
        // adding a step: 0.2 s is meant to be 20 steps.
        for (float t = 0; t < seconds - 1e-6f; t += 0.01f) world.Step(0.01f);
    }
};

TEST_F(DriveInputTest, ButtonsRampAndOpposingButtonsCancel) {
    Build(0);
    Press("Gas");
    Run(0.2f);
    EXPECT_FLOAT_EQ(DriveValues::y, 1.0f);  // full throttle 0.2 s after the press
    // Gas is still held, so the two pull against each other and y settles at 0 instead of going to
    // -1.
    Press("Brake");
    Run(0.2f);
    EXPECT_FLOAT_EQ(DriveValues::y, 0.0f);
    Press("Right");
    Run(0.5f);
    EXPECT_NEAR(DriveValues::x, 0.5f, 0.011f);  // sensitivity 5 gives 1 per second
    Press("Left");
    Run(1.0f);
    EXPECT_NEAR(DriveValues::x, 0.0f, 1e-5);
    Lift("Left");
    Run(1.0f);
    EXPECT_FLOAT_EQ(DriveValues::x, 1.0f);
    Lift("Right");
    Run(0.2f);
    EXPECT_FLOAT_EQ(DriveValues::x, 0.0f);  // back to 0 in 0.2 s whatever the sensitivity
    Press("Handbrake");
    Run(0.2f);
    EXPECT_FLOAT_EQ(DriveValues::h, 1.0f);
    EXPECT_FALSE(world.Find("Wheel", true)->activeSelf());  // buttons mode keeps the scene's visibility
}

TEST_F(DriveInputTest, SteeringSensitivityComesFromTheSettings) {
    // The rate is a fifth of the sensitivity: 5 gives 1 per second, and 1 gives the 0.2 expected
    // after one second.
    GameSaver::CSensitivity(1);
    Build(0);
    Press("Right");
    Run(1.0f);
    EXPECT_NEAR(DriveValues::x, 0.2f, 0.003f);  // 5 s to full lock at sensitivity 1
}

TEST_F(DriveInputTest, WheelModeShowsTheWheelAndHidesTheSteeringButtons) {
    Build(1);
    EXPECT_TRUE(world.Find("Wheel")->activeSelf());
    EXPECT_EQ(world.Find("Left"), nullptr);
    EXPECT_EQ(world.Find("Right"), nullptr);
    auto* wheel = world.Find("Wheel")->GetComponent<SteeringWheel>();
    wheel->PointerDown({0, 100});
    wheel->PointerMove({-100, 0});  // a quarter turn to the left, held
    Run(0.1f);
    // The turn is 90 degrees, and 0.45 is 90 / 200.
    EXPECT_NEAR(DriveValues::x, -0.45f, 1e-5);
}

TEST_F(DriveInputTest, TiltModeReachesFullLockAtHalfAG) {
    Build(2);
    EXPECT_EQ(world.Find("Left"), nullptr);
    // x is twice the sideways g, held to -1 and 1: 0.25 gives 0.5, while 0.9 would give 1.8 and is
    // cut to 1. Two steps are enough, since tilt has no ramp.
    const struct {
        float g, x;
    } cases[] = {{0.25f, 0.5f}, {0.5f, 1.0f}, {0.9f, 1.0f}, {-0.7f, -1.0f}, {0, 0}};
    for (auto c : cases) {
        device.SetAcceleration({c.g, 0, -1});
        Run(0.02f);
        EXPECT_FLOAT_EQ(DriveValues::x, c.x) << c.g;
    }
}

TEST_F(DriveInputTest, InputGateZeroesSteeringAndThrottleButKeepsTheHandbrake) {
    Build(0);
    Press("Gas");
    Press("Handbrake");
    Run(0.3f);
    DriveInput::enableInput = false;
    // Gas is still held, yet y falls from 1 to exactly 0 within two steps, so the gate cuts the
    // value and doesn't ramp it down.
    Run(0.02f);
    EXPECT_EQ(DriveValues::x, 0.0f);
    EXPECT_EQ(DriveValues::y, 0.0f);
    EXPECT_FLOAT_EQ(DriveValues::h, 1.0f);
    DriveInput::enableInput = true;
}

}  // namespace
