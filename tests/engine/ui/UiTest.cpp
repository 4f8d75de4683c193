/*
 * These tests drive interface controls directly, without a window, and compare what their calls
 * return with what their event handlers saw. ControlTree builds a canvas, a panel and a control,
 * so one rule table can switch off input at each level of the hierarchy and see which of the
 * button and the pointer events still answers. The remaining tests use smaller setups: group
 * values combined down the tree, an event changed by its own handlers, slider clamping before and
 * after creation, and components filled and operated through the type registry.
 */
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace eng {
namespace {

// Canvas (group) / Panel (group) / Control, with a button and pointer events on Control.
struct ControlTree {
    // The world comes first because the initialisers below create their objects in it, and members
    // are initialised in declaration order.
    World world;
    Object* canvas = world.CreateObject("Canvas");
    Object* panel = world.CreateObject("Panel", canvas);
    Object* control = world.CreateObject("Control", panel);
    CanvasGroup* canvasGroup = canvas->AddComponent<CanvasGroup>();
    CanvasGroup* panelGroup = panel->AddComponent<CanvasGroup>();
    Button* button = control->AddComponent<Button>();
    PointerEvents* pointer = control->AddComponent<PointerEvents>();
    int clicks = 0, downs = 0, ups = 0;
    // The handlers capture this, so a copied tree would still count clicks in the original; build
    // one in place for each use.
    ControlTree() {
        button->onClick.Add([this] { ++clicks; });
        pointer->onPointerDown.Add([this] { ++downs; });
        pointer->onPointerUp.Add([this] { ++ups; });
    }
};

// Two expectations are needed because Button has its own interactable flag: clearing it stops
// Press but leaves PointerEvents on the same object working.
struct InputCase {
    const char* name;
    std::function<void(ControlTree&)> arrange;
    bool buttonTakesInput;
    bool pointerTakesInput;
};

TEST(ControlRules, ButtonsAndPointerEventsTakeInputOnlyWhenEverythingAllowsIt) {
    const InputCase cases[] = {
        {"all allowed", [](ControlTree&) {}, true, true},
        {"button not interactable", [](ControlTree& t) { t.button->interactable = false; }, false, true},
        {"components disabled", [](ControlTree& t) {
             t.button->SetEnabled(false);
             t.pointer->SetEnabled(false);
         }, false, false},
        {"object inactive", [](ControlTree& t) { t.control->SetActive(false); }, false, false},
        {"parent inactive", [](ControlTree& t) { t.panel->SetActive(false); }, false, false},
        {"parent group not interactable", [](ControlTree& t) { t.panelGroup->interactable = false; }, false, false},
        {"root group not interactable", [](ControlTree& t) { t.canvasGroup->interactable = false; }, false, false},
        {"group on the control itself", [](ControlTree& t) { t.control->AddComponent<CanvasGroup>()->interactable = false; }, false, false},
        {"disabled group has no say", [](ControlTree& t) {
             t.panelGroup->interactable = false;
             t.panelGroup->SetEnabled(false);
         }, true, true},
        {"transparent group still lets input through", [](ControlTree& t) { t.panelGroup->alpha = 0; }, true, true},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tree for each case keeps one arrangement from leaking into the next.
        ControlTree t;
        c.arrange(t);
        EXPECT_EQ(t.button->Press(), c.buttonTakesInput);
        EXPECT_EQ(t.clicks, c.buttonTakesInput ? 1 : 0);
        EXPECT_EQ(t.pointer->PointerDown(), c.pointerTakesInput);
        // An up is accepted when a down was accepted before it, so a refused PointerDown makes
        // this call return false too.
        EXPECT_EQ(t.pointer->PointerUp(), c.pointerTakesInput);
        EXPECT_EQ(t.downs + t.ups, c.pointerTakesInput ? 2 : 0);
    }
}

TEST(ControlRules, AHeldControlHearsItsPointerUpEvenAfterItStoppedTakingInput) {
    ControlTree t;
    EXPECT_FALSE(t.pointer->PointerUp());  // no up without a down
    EXPECT_TRUE(t.pointer->PointerDown());
    // Switching the panel off between down and up would refuse a new press, but the press already
    // held still gets its one up.
    t.panel->SetActive(false);
    EXPECT_TRUE(t.pointer->PointerUp());
    EXPECT_EQ(t.ups, 1);
    EXPECT_FALSE(t.pointer->PointerUp());
}

TEST(CanvasGroup, AlphaMultipliesDownTheHierarchy) {
    ControlTree t;
    t.canvasGroup->alpha = 0.5f;
    t.panelGroup->alpha = 0.5f;
    // The control has no group of its own and gets 0.5 * 0.5 = 0.25 from the two above; the canvas
    // sees just its own 0.5.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(t.control), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(t.canvas), 0.5f);
    // One group that lets rays through is enough for everything under it, while the canvas above
    // is unaffected.
    t.panelGroup->blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(t.control));
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(t.canvas));
}

TEST(Event, HandlersMayChangeTheListWhileItRuns) {
    Event<int> e;
    std::string seen;
    int selfToken = 0;
    // The token is captured by reference, since Add returns it after the lambda has been made; it
    // is set by the time Invoke runs the handler.
    selfToken = e.Add([&](int v) {
        seen.append("a").append(std::to_string(v));
        // The lambda uses its captures again after removing itself, so the event must keep a
        // running handler alive until it returns.
        e.Remove(selfToken);
        e.Add([&](int w) { seen.append("c").append(std::to_string(w)); });
    });
    const int b = e.Add([&](int v) { seen.append("b").append(std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(seen, "a1b1");  // the handler added during the call waits for the next one
    e.Remove(b);
    // The first handler removed itself and b is gone, which leaves the one added during the first
    // call: "c2".
    e.Invoke(2);
    EXPECT_EQ(seen, "a1b1c2");
}

TEST(Slider, SetValueClampsRoundsAndNotifiesOnChange) {
    struct Case {
        float min, max;
        bool whole;
        float in, expected;
    };
    // Clamping and rounding combine: 12.7 in 0..10 ends at 10, and 3.6 becomes 4. With the range
    // 5..1, an input of 9 ends at 5.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1.0f}, {0, 1, false, -3, 0},
        {0, 10, true, 3.4f, 3},      {0, 10, true, 3.6f, 4},    {0, 10, true, 12.7f, 10},
        {5, 1, false, 9, 5},  // a reversed range still clamps
    };
    World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole " : " ") << c.in);
        auto* s = world.CreateObject("Slider")->AddComponent<Slider>();
        s->minValue = c.min;
        s->maxValue = c.max;
        s->wholeNumbers = c.whole;
        // Starting at the minimum gives each case a known old value, so a result equal to the
        // minimum counts as no change.
        s->SetValueWithoutNotify(c.min);
        // No case can produce -100, so finding it afterwards proves that the handler did not run,
        // as for -3 clamped to 0.
        float notified = -100;
        s->onValueChanged.Add([&](float v) { notified = v; });
        s->SetValue(c.in);
        EXPECT_FLOAT_EQ(s->value, c.expected);
        EXPECT_FLOAT_EQ(notified, c.expected == c.min ? -100 : c.expected);
    }
}

TEST(Slider, AuthoredValueOutsideTheRangeIsClampedOnCreation) {
    World world;
    Object* proto = world.CreatePrototype("Bar");
    auto* s = proto->AddComponent<Slider>();
    s->maxValue = 2;
    s->value = 7;
    // The fields are set directly on a prototype, bypassing SetValue; the clamp from 7 to 2 has
    // happened once Adopt returns.
    world.Adopt({proto});
    EXPECT_FLOAT_EQ(s->value, 2);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 1);
}

TEST(UiTypes, ContentAuthorsFieldsAndScenariosPressByOperation) {
    RegisterUiTypes();
    World world;
    Object* o = world.CreateObject("Label");
    auto* text = o->AddComponent<Text>();
    const TypeInfo* t = FindTypeInfo("Text");
    ASSERT_NE(t, nullptr);
    // In the raw string \n is JSON's escape, which the parser turns into a line break. The alpha
    // byte 80 is hexadecimal: 128 / 255 is about 0.502, hence the tolerance below.
    ReadFields(t->fields, text, Json::parse(R"({"text": "Доставка\n配送", "alignment": "MiddleCenter", "color": "#FF000080"})"),
               nullptr, "Text");
    EXPECT_EQ(text->text, "Доставка\n配送");
    EXPECT_EQ(text->alignment, TextAlignment::MiddleCenter);
    EXPECT_NEAR(text->color.a, 0.5f, 0.01f);
    EXPECT_THROW(t->Field("alignment")->read(text, Json("Centre"), nullptr), FieldError);

    auto* b = o->AddComponent<Button>();
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    const TypeInfo* bt = FindTypeInfo("Button");
    // An operation takes the component and a JSON argument, and hands back the result of Press as
    // JSON, so a refused press reads as false and adds no click.
    EXPECT_EQ(bt->operations.at("Press")(b, Json()), Json(true));
    b->interactable = false;
    EXPECT_EQ(bt->operations.at("Press")(b, Json()), Json(false));
    EXPECT_EQ(clicks, 1);

    for (const char* name : {"RectTransform", "CanvasGroup", "Canvas", "Image", "RawImage", "Slider", "PointerEvents"})
        EXPECT_NE(FindTypeInfo(name), nullptr) << name;
}

}  // namespace
}  // namespace eng
