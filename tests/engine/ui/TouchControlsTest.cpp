#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/TouchPad.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

TEST(TouchPad, DragFeedsTheAxesOfItsFrameOnly) {
    World w;
    auto* pad = w.CreateObject("MyTouchPad")->AddComponent<TouchPad>();
    int starts = 0, ends = 0;
    pad->onTouchStart.Add([&] { ++starts; });
    pad->onTouchEnd.Add([&] { ++ends; });
    EXPECT_FALSE(pad->TouchMove({5, 5}));  // no touch yet
    ASSERT_TRUE(pad->TouchDown({100, 100}));
    pad->TouchMove({120, 90});
    pad->TouchMove({130, 90});
    w.Step(0.016f);  // moves between frames belong to the next frame
    EXPECT_FLOAT_EQ(TouchPad::Axis(w, "Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(TouchPad::Axis(w, "Mouse Y"), -1.0f);
    w.Step(0.016f);
    EXPECT_EQ(pad->GetAxis("Mouse X"), 0.0f);  // a finger at rest
    EXPECT_TRUE(pad->TouchUp());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    // A pad behind a non-interactable group takes no touch.
    pad->object()->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(pad->TouchDown({0, 0}));
}

TEST(TouchPad, DeactivationEndsATouch) {
    World w;
    auto* pad = w.CreateObject("MyTouchPad")->AddComponent<TouchPad>();
    int ends = 0;
    pad->onTouchEnd.Add([&] { ++ends; });
    pad->TouchDown({0, 0});
    pad->object()->SetActive(false);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(pad->touching());
}

TEST(SteeringWheel, DragAroundTheCentreTurnsItAndReleaseBringsItBack) {
    World w;
    auto* wheel = w.CreateObject("Wheel")->AddComponent<SteeringWheel>();
    w.Step(0.016f);
    ASSERT_TRUE(wheel->PointerDown({0, 100}));  // top of the wheel
    wheel->PointerMove({100, 0});               // a quarter turn clockwise
    EXPECT_NEAR(wheel->angle(), 90, 1e-3);
    EXPECT_NEAR(wheel->GetInput(), 0.45f, 1e-4);
    wheel->PointerMove({0, -100});
    wheel->PointerMove({-100, 0});
    wheel->PointerMove({0, 100});               // on past a full turn: held at the maximum
    EXPECT_FLOAT_EQ(wheel->GetInput(), 1.0f);
    EXPECT_NEAR(wheel->transform().localEulerAngles().z, 160, 1e-3);  // -200 shown as 160
    w.Step(0.5f);
    EXPECT_FLOAT_EQ(wheel->GetInput(), 1.0f);  // held: no return
    wheel->PointerUp();
    w.SetTimeScale(0.0001f);
    w.Step(0.25f);  // returns on interface time, paused or not
    EXPECT_NEAR(wheel->angle(), 100, 1e-3);
    w.Step(0.25f);
    w.Step(0.25f);
    EXPECT_EQ(wheel->GetInput(), 0.0f);
}

}  // namespace
