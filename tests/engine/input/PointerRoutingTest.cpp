#include "InputFixture.h"

#include "engine/input/UiHitTest.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchPad.h"

namespace eng::test {
namespace {

using T = PlatformEventType;

// The same layout hit at phone, tablet, square and desktop shapes: a control anchored to
// a corner stays under the finger that touches where it is drawn.
TEST_F(InputTest, AnchoredControlsAreHitWhereTheyAreAtEveryAspect) {
    Counts gas, pause, centre;
    Object* btnGas = AddButton("BtnGas", {1, 0}, {-120, 120}, {160, 160}, gas);
    Object* btnPause = AddButton("BtnPause", {0, 1}, {70, -70}, {100, 100}, pause);
    Object* btnGo = AddButton("BtnGo", {0.5f, 0.5f}, {0, 0}, {300, 100}, centre);
    struct Case {
        glm::ivec2 screen;
        float scale;  // pixels per reference unit
    };
    for (const Case& c : {Case{{1280, 720}, 1}, Case{{2400, 1080}, 1.5f}, Case{{2048, 1536}, 1.6f}, Case{{720, 720}, 0.5625f},
                          Case{{640, 360}, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        screen = c.screen;
        router->SetScreen(screen, 1);
        // The gas button's centre sits 120 units in from the bottom-right corner.
        const Vec2 expected = Vec2(screen.x, 0) + Vec2(-120, 120) * c.scale;
        EXPECT_NEAR(CentreOf(btnGas).x, expected.x, 1e-3);
        EXPECT_NEAR(CentreOf(btnGas).y, expected.y, 1e-3);
        const Counts before = gas;
        Click(CentreOf(btnGas), CentreOf(btnGas));
        Click(CentreOf(btnPause), CentreOf(btnPause));
        Click(CentreOf(btnGo) + Vec2(140, 0) * c.scale, CentreOf(btnGo) + Vec2(140, 0) * c.scale);  // inside its right end
        Click(CentreOf(btnGo) + Vec2(160, 0) * c.scale, CentreOf(btnGo) + Vec2(160, 0) * c.scale);  // just past it
        EXPECT_EQ(gas.clicks, before.clicks + 1);
    }
    EXPECT_EQ(pause.clicks, 5);
    EXPECT_EQ(centre.clicks, 5);
}

TEST_F(InputTest, AButtonPressesOnReleaseInsideOnly) {
    Counts n;
    Object* b = AddButton("Btn", {0.5f, 0.5f}, {0, 0}, {200, 100}, n);
    const Vec2 c = CentreOf(b);
    router->Handle(Mouse(T::MouseDown, c, screen));
    EXPECT_EQ(n.clicks, 0) << "a press happens on release";
    EXPECT_TRUE(router->IsPressed(b));
    router->Handle(Mouse(T::MouseMove, c + Vec2(300, 0), screen));
    router->Handle(Mouse(T::MouseUp, c + Vec2(300, 0), screen));
    EXPECT_EQ(n.clicks, 0) << "released outside the button";
    EXPECT_EQ(n.downs, 1);
    EXPECT_EQ(n.ups, 1) << "the pointer up still reaches the control it went down on";
    EXPECT_FALSE(router->IsPressed(b));
    Click(c, c + Vec2(90, 40));  // moved, but still inside
    EXPECT_EQ(n.clicks, 1);
    // Only the left button clicks; a press that went down elsewhere does not click on arrival.
    router->Handle(Mouse(T::MouseDown, c, screen, MouseButton::Middle));
    router->Handle(Mouse(T::MouseUp, c, screen, MouseButton::Middle));
    Click(c + Vec2(300, 0), c);
    EXPECT_EQ(n.clicks, 1);
    // Mouse events the platform made from a finger are not a second pointer.
    PlatformEvent synth = Mouse(T::MouseDown, c, screen);
    synth.mouse.fromTouch = true;
    router->Handle(synth);
    EXPECT_EQ(n.downs, 2);
}

TEST_F(InputTest, TwoFingersHoldAndSteerIndependently) {
    Counts gas;
    Object* btnGas = AddButton("BtnGas", {1, 0}, {-120, 120}, {160, 160}, gas);
    Object* wheelObj = Rect("Wheel", nullptr, {0, 0}, {180, 180}, {300, 300});
    auto* wheel = wheelObj->AddComponent<SteeringWheel>();
    world.Step(0.016f);
    const Vec2 centre = CentreOf(wheelObj);

    router->Handle(Finger(T::FingerDown, 1, CentreOf(btnGas), screen));
    router->Handle(Finger(T::FingerDown, 2, centre + Vec2(0, 100), screen));  // the wheel's top
    router->Handle(Finger(T::FingerMove, 2, centre + Vec2(100, 0), screen));  // a quarter turn clockwise
    EXPECT_TRUE(btnGas->GetComponent<PointerEvents>()->held());
    EXPECT_NEAR(wheel->angle(), 90, 0.5);
    router->Handle(Finger(T::FingerMove, 1, CentreOf(btnGas) + Vec2(500, 300), screen));  // the gas finger slides off
    router->Handle(Finger(T::FingerUp, 2, centre + Vec2(100, 0), screen));
    EXPECT_FALSE(wheel->held());
    EXPECT_TRUE(btnGas->GetComponent<PointerEvents>()->held()) << "lifting one finger leaves the other's control held";
    router->Handle(Finger(T::FingerUp, 1, CentreOf(btnGas) + Vec2(500, 300), screen));
    EXPECT_FALSE(btnGas->GetComponent<PointerEvents>()->held());
    EXPECT_EQ(gas.downs, 1);
    EXPECT_EQ(gas.ups, 1);
    EXPECT_EQ(gas.clicks, 0) << "the finger lifted off the button";
}

TEST_F(InputTest, AFingerAndAKeyOnOneControlHoldItUntilTheLastLets) {
    Counts gas;
    Object* btnGas = AddButton("BtnGas", {1, 0}, {-120, 120}, {160, 160}, gas);
    InputBindings b;
    b.gas = "Canvas/BtnGas";
    router->SetBindings(b);
    router->Handle(Finger(T::FingerDown, 7, CentreOf(btnGas), screen));
    Press(Key::W);
    router->Handle(Finger(T::FingerUp, 7, CentreOf(btnGas), screen));
    EXPECT_TRUE(btnGas->GetComponent<PointerEvents>()->held()) << "the key still holds it";
    Lift(Key::W);
    EXPECT_FALSE(btnGas->GetComponent<PointerEvents>()->held());
    EXPECT_EQ(gas.downs, 1);
    EXPECT_EQ(gas.ups, 1);
}

TEST_F(InputTest, CanvasGroupsBlockOrLetPointersThrough) {
    Counts below, n;
    AddButton("Under", {0.5f, 0.5f}, {0, 0}, {400, 200}, below);
    Object* btn = AddButton("Btn", {0.5f, 0.5f}, {0, 0}, {200, 100}, n);
    const Vec2 c = CentreOf(btn);
    // A modal backdrop over both (a later sibling draws on top) catches the pointer.
    Object* backdrop = Rect("Backdrop", nullptr, {0.5f, 0.5f}, {0, 0}, {1280, 720});
    backdrop->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    Click(c, c);
    EXPECT_EQ(n.clicks + below.clicks, 0);
    // Fading out, it lets pointers through.
    backdrop->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Click(c, c);
    EXPECT_EQ(n.clicks, 1);
    // A group that is not interactable keeps the button from pressing and still hides
    // what is below it.
    btn->AddComponent<CanvasGroup>()->interactable = false;
    Click(c, c);
    EXPECT_EQ(n.clicks, 1);
    EXPECT_EQ(n.downs, 1);
    EXPECT_EQ(below.clicks, 0);
    // Inactive controls and labels catch nothing.
    btn->SetActive(false);
    Click(c, c);
    EXPECT_EQ(below.clicks, 1);
    Object* label = Rect("Label", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 300});
    label->AddComponent<Text>()->text = "over everything";
    Click(c, c);
    EXPECT_EQ(below.clicks, 2);
}

TEST_F(InputTest, TheTopmostCanvasTakesThePointerFirst) {
    Counts back, front;
    Object* canvas2 = world.CreateObject("Overlay");
    canvas2->AddComponent<Canvas>()->sortingOrder = 10;
    AddButton("Front", {0.5f, 0.5f}, {0, 0}, {200, 200}, front, canvas2);
    // Drawn first though it comes later among the roots: lower sorting order.
    Object* canvas3 = world.CreateObject("Under");
    canvas3->AddComponent<Canvas>()->sortingOrder = -5;
    AddButton("Back", {0.5f, 0.5f}, {0, 0}, {400, 400}, back, canvas3);
    const Vec2 c(640, 360);
    Click(c, c);
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(back.clicks, 0);
    Click(c + Vec2(150, 0), c + Vec2(150, 0));
    EXPECT_EQ(back.clicks, 1);
    // A child of a button (its label's backdrop image) delivers to the button.
    Counts parent;
    Object* p = AddButton("Parent", {0, 0}, {200, 200}, {200, 200}, parent, canvas2);
    Object* child = Rect("Icon", p, {0.5f, 0.5f}, {0, 0}, {80, 80});
    child->AddComponent<Image>();
    Click(CentreOf(child), CentreOf(child));
    EXPECT_EQ(parent.clicks, 1);
}

TEST_F(InputTest, TouchPadDragIsInReferenceUnits) {
    Object* padObj = Rect("MyTouchPad", nullptr, {0.5f, 0.5f}, {0, 0}, {1280, 720});
    auto* pad = padObj->AddComponent<TouchPad>();
    pad->axisScale = 1;
    screen = {2560, 1440};  // two pixels per unit
    router->SetScreen(screen, 1);
    router->Handle(Finger(T::FingerDown, 3, {1000, 700}, screen));
    EXPECT_TRUE(pad->touching());
    router->Handle(Finger(T::FingerMove, 3, {1040, 680}, screen));
    world.Step(0.016f);
    EXPECT_NEAR(TouchPad::Axis(world, "Mouse X"), 20, 1e-3);
    EXPECT_NEAR(TouchPad::Axis(world, "Mouse Y"), -10, 1e-3);
    router->Handle(Finger(T::FingerUp, 3, {1040, 680}, screen));
    EXPECT_FALSE(pad->touching());
}

TEST_F(InputTest, RightMouseDragDrivesTheBoundTouchPadAnywhere) {
    Object* padObj = Rect("MyTouchPad", nullptr, {1, 1}, {-100, -100}, {100, 100});
    auto* pad = padObj->AddComponent<TouchPad>();
    pad->axisScale = 1;
    InputBindings b;
    b.touchPad = "Canvas/MyTouchPad";
    router->SetBindings(b);
    router->Handle(Mouse(T::MouseDown, {100, 100}, screen, MouseButton::Right));
    router->Handle(Mouse(T::MouseMove, {130, 100}, screen));
    world.Step(0.016f);
    EXPECT_NEAR(pad->GetAxis("Mouse X"), 30, 1e-3);
    router->Handle(Mouse(T::MouseUp, {130, 100}, screen, MouseButton::Right));
    EXPECT_FALSE(pad->touching());
}

TEST_F(InputTest, DraggingASliderSetsItsValue) {
    Object* o = Rect("Volume", nullptr, {0.5f, 0.5f}, {0, 0}, {440, 40});
    auto* s = o->AddComponent<Slider>();
    s->maxValue = 10;
    s->wholeNumbers = true;
    const UiRect r = *RectOnScreen(o, screen);
    // The handle's centre travels from 20 units in to 20 units before the end.
    router->Handle(Mouse(T::MouseDown, {r.min.x + 20, r.center().y}, screen));
    EXPECT_EQ(s->value, 0);
    router->Handle(Mouse(T::MouseMove, {r.center().x, r.center().y + 200}, screen));  // off the track: still dragging
    EXPECT_EQ(s->value, 5);
    router->Handle(Mouse(T::MouseMove, {r.max.x + 100, r.center().y}, screen));
    EXPECT_EQ(s->value, 10);
    router->Handle(Mouse(T::MouseUp, {r.max.x + 100, r.center().y}, screen));
    router->Handle(Mouse(T::MouseMove, {r.min.x, r.center().y}, screen));
    EXPECT_EQ(s->value, 10) << "released: moves no longer drag";
    s->interactable = false;
    router->Handle(Mouse(T::MouseDown, {r.min.x + 20, r.center().y}, screen));
    EXPECT_EQ(s->value, 10);
}

TEST_F(InputTest, ATurnedOrScaledControlIsHitByItsDrawnShape) {
    Counts n;
    Object* b = AddButton("Tall", {0.5f, 0.5f}, {0, 0}, {400, 40}, n);
    b->transform().SetLocalEulerAngles({0, 0, 90});  // now 40 wide and 400 tall on screen
    Click({640, 360 + 150}, {640, 360 + 150});
    Click({640 + 150, 360}, {640 + 150, 360});
    EXPECT_EQ(n.clicks, 1);
    b->transform().SetLocalEulerAngles({0, 0, 0});
    b->transform().SetLocalScale({0, 0, 1});  // a panel shrunk away by a tween
    Click({640, 360}, {640, 360});
    EXPECT_EQ(n.clicks, 1);
}

TEST_F(InputTest, LosingFocusOrTheSceneLiftsEveryPointer) {
    Counts n;
    Object* b = AddButton("Btn", {0.5f, 0.5f}, {0, 0}, {200, 100}, n);
    router->Handle(Finger(T::FingerDown, 1, CentreOf(b), screen));
    PlatformEvent lost;
    lost.type = T::WindowFocusLost;
    router->Handle(lost);
    EXPECT_FALSE(b->GetComponent<PointerEvents>()->held());
    router->Handle(Finger(T::FingerUp, 1, CentreOf(b), screen));
    EXPECT_EQ(n.clicks, 0);
    EXPECT_EQ(n.ups, 1);
    EXPECT_EQ(router->pointers().capturedCount(), 0u);
}

}  // namespace
}  // namespace eng::test
