/*
 * Converts positions given in pixels from the bottom left into the units the platform reports,
 * then passes the events to the router's Handle, so tests drive the router from its event entry
 * point. Controls hang under one canvas unless a parent is given. The screen size is shared by the
 * router and the event builders, so a test that changes it must also call SetScreen again.
 */
#pragma once
// A world with a screen canvas and helpers that build controls and synthesise platform
// events, for routing tests without a display.
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace eng::test {

struct Counts {
    int clicks = 0, downs = 0, ups = 0;
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        router = std::make_unique<InputRouter>(world);
        router->SetScreen(screen, 1);
    }

    Object* Rect(const std::string& name, Object* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
        Object* o = world.CreateObject(name, parent ? parent : canvas);
        auto* rt = o->AddComponent<RectTransform>();
        // Both anchors are the same point, so the control keeps the given size and does not
        // stretch with its parent.
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }
    // A button with an image that counts its clicks and pointer events.
    Object* AddButton(const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Counts& n, Object* parent = nullptr) {
        Object* o = Rect(name, parent, anchor, pos, size);
        o->AddComponent<Image>();
        // The handlers hold n by reference, so the Counts must outlive any event the button can
        // still receive.
        o->AddComponent<Button>()->onClick.Add([&n] { ++n.clicks; });
        auto* pe = o->AddComponent<PointerEvents>();
        pe->onPointerDown.Add([&n] { ++n.downs; });
        pe->onPointerUp.Add([&n] { ++n.ups; });
        return o;
    }

    // Events at screen pixels from the bottom left, as the platform would send them.
    static PlatformEvent Mouse(PlatformEventType t, Vec2 p, glm::ivec2 screen, MouseButton b = MouseButton::Left) {
        PlatformEvent e;
        e.type = t;
        e.mouse.x = p.x;
        // Mouse y counts down from the top: on a 720 pixel high screen, 120 from the bottom is
        // sent as 600.
        e.mouse.y = static_cast<float>(screen.y) - p.y;
        e.mouse.button = b;
        return e;
    }
    static PlatformEvent Finger(PlatformEventType t, int64_t id, Vec2 p, glm::ivec2 screen) {
        PlatformEvent e;
        e.type = t;
        e.touch.fingerId = id;
        // Touches are sent as fractions of the screen, with y from the top: (640, 180) on 1280x720
        // becomes (0.5, 0.75).
        e.touch.x = p.x / static_cast<float>(screen.x);
        e.touch.y = 1 - p.y / static_cast<float>(screen.y);
        return e;
    }
    static PlatformEvent KeyEvent(PlatformEventType t, Key k, uint16_t mods = 0) {
        PlatformEvent e;
        e.type = t;
        e.key.key = k;
        e.key.modifiers = mods;
        return e;
    }
    static PlatformEvent Pad(PlatformEventType t, ControllerButton b) {
        PlatformEvent e;
        e.type = t;
        e.controller.button = b;
        return e;
    }
    static PlatformEvent Axis(ControllerAxis a, float v) {
        PlatformEvent e;
        e.type = PlatformEventType::ControllerAxis;
        e.controller.axis = a;
        e.controller.value = v;
        return e;
    }

    // No move is sent in between, so the router learns of a different release point from the up
    // event alone.
    void Click(Vec2 down, Vec2 up) {
        router->Handle(Mouse(PlatformEventType::MouseDown, down, screen));
        router->Handle(Mouse(PlatformEventType::MouseUp, up, screen));
    }
    void Press(Key k, uint16_t mods = 0) { router->Handle(KeyEvent(PlatformEventType::KeyDown, k, mods)); }
    void Lift(Key k) { router->Handle(KeyEvent(PlatformEventType::KeyUp, k)); }
    // The result is dereferenced unchecked, so o must have a rectangle on the screen.
    Vec2 CentreOf(const Object* o) const { return RectOnScreen(o, screen)->center(); }

    glm::ivec2 screen{1280, 720};
    World world;
    Object* canvas = nullptr;
    // Declared after world, so it is destroyed first, while the world it was built on still
    // exists.
    std::unique_ptr<InputRouter> router;
};

}  // namespace eng::test
