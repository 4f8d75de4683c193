/*
 * Checks how canvas units become screen pixels, without opening a window. The tests build small
 * trees of objects with chosen anchors, pivots and sizes and compare the outcome with fixed
 * rectangles, often at 1280 x 720, where one unit is one pixel. Rectangles come by two routes: the
 * free RectOnScreen, given an object and a screen size, and a UiLayout, which has to be built from
 * the world before it is asked. The interface scale lives outside the world, so a test that
 * changes it must put it back.
 */
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui_render/UiLayout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {

// GoogleTest makes a new fixture per test, so each starts with a fresh world and one screen
// canvas. That canvas has no RectTransform, yet children anchored from 0 to 1 span the screen.
struct LayoutTest : ::testing::Test {
    void SetUp() override {
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // A null parent means the shared canvas. With aMin equal to aMax, size is the full size; where
    // they differ it is added to the stretch between the anchors, so a negative value insets.
    Object* Rect(Object* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
        Object* o = world.CreateObject("E", parent ? parent : canvas);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }
    World world;
    Object* canvas = nullptr;
};

void ExpectRect(const std::optional<UiRect>& r, Vec2 min, Vec2 max) {
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(r->min.x, min.x, 1e-3);
    EXPECT_NEAR(r->min.y, min.y, 1e-3);
    EXPECT_NEAR(r->max.x, max.x, 1e-3);
    EXPECT_NEAR(r->max.y, max.y, 1e-3);
}

// The expected scale is the smaller of width / 1280 and height / 720: 2400 x 1080 gives min(1.875,
// 1.5) = 1.5 and 2048 x 1536 gives min(1.6, 2.13) = 1.6. An empty screen must give 1, not 0.
TEST(CanvasScale, FitsTheReferenceAreaAtAnyAspect) {
    struct Case {
        glm::ivec2 screen;
        float scale;
    };
    for (const Case& c : {Case{{1280, 720}, 1}, Case{{1920, 1080}, 1.5f}, Case{{2400, 1080}, 1.5f},  // phone: the height
                          Case{{2048, 1536}, 1.6f}, Case{{1024, 768}, 0.8f},                       // tablet: the width
                          Case{{640, 360}, 0.5f}, Case{{0, 0}, 1}})
        EXPECT_FLOAT_EQ(UiLayout::ScreenScale(c.screen), c.scale) << c.screen.x << "x" << c.screen.y;
}

TEST_F(LayoutTest, TheInterfaceScaleGrowsACanvasAsFarAsItsLayoutHasRoomAndCardsShrinkToFit) {
    // The destructor resets the shared scale on every way out of the test; left changed, it would
    // alter the pixel sizes later tests expect.
    struct Restore {
        ~Restore() { UiLayout::SetInterfaceScale(1); }
    } restore;
    Object* corner = Rect(nullptr, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100});
    Object* card = Rect(nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 680});
    Object* inCard = Rect(card, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100});
    card->GetComponent<RectTransform>()->fitMargin = 20;
    UiLayout::SetInterfaceScale(1.4f);
    ExpectRect(RectOnScreen(corner, {1280, 720}), {1140, 0}, {1280, 140});
    // 914 x 514 units: the card shrinks to 474 units high, 1.4 px each; its child with it.
    const float k = 474.2857f / 680 * 1.4f;
    // 474.29 is the screen height of 720 / 1.4 = 514.29 units less the 20-unit margin at both
    // ends. That makes k about 0.976 px per card unit, so the card reaches 332 px above and below
    // the centre.
    ExpectRect(RectOnScreen(card, {1280, 720}), Vec2(640, 360) - Vec2(500, 340) * k, Vec2(640, 360) + Vec2(500, 340) * k);
    ExpectRect(RectOnScreen(inCard, {1280, 720}), Vec2(640 - 500 * k, 360 + 240 * k), Vec2(640 - 400 * k, 360 + 340 * k));
    // A canvas that needs the full height stays at its size on a 16:9 screen, grows on a 4:3
    // one as far as its height allows, and always follows the scale down.
    canvas->GetComponent<Canvas>()->minUnits = {0, 720};
    // Without minUnits the scale would be 1.5 * 1.4 = 2.1, but 720 units must fit in 1080 px,
    // which caps it at 1.5. On 1024 x 768, 0.8 * 1.4 = 1.12 is cut to 768 / 720 = 1.067.
    EXPECT_FLOAT_EQ(UiLayout::CanvasScale(*canvas->GetComponent<Canvas>(), {2400, 1080}), 1.5f);
    EXPECT_FLOAT_EQ(UiLayout::CanvasScale(*canvas->GetComponent<Canvas>(), {1024, 768}), 768.0f / 720);
    ExpectRect(RectOnScreen(corner, {1280, 720}), {1180, 0}, {1280, 100});
    UiLayout::SetInterfaceScale(0.8f);
    EXPECT_FLOAT_EQ(UiLayout::CanvasScale(*canvas->GetComponent<Canvas>(), {1280, 720}), 0.8f);
    // The screen is now 1600 x 900 units, so the card fits with its margins and is not shrunk:
    // 1000 * 0.8 = 800 px wide.
    ExpectRect(RectOnScreen(card, {1280, 720}), Vec2(640, 360) - Vec2(400, 272), Vec2(640, 360) + Vec2(400, 272));
    UiLayout::SetInterfaceScale(std::nanf(""));
    EXPECT_FLOAT_EQ(UiLayout::InterfaceScale(), 1);
}

TEST_F(LayoutTest, AnchorsPivotPositionAndSizeGiveTheRectangle) {
    struct Case {
        const char* what;
        Vec2 aMin, aMax, pivot, pos, size;
        Vec2 min, max;  // at 1280 x 720
    };
    // The pivot lands on the anchor plus pos, and the rectangle is laid around it. Bottom-right
    // corner: (1280, 0) + (-120, 120) = (1160, 120), and half of 160 either way gives 1080..1240
    // by 40..200. A pivot outside 0..1 is allowed: in the last case x starts at 100 - 2 * 50 = 0.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310}, {740, 410}},
        {"bottom-right corner", {1, 0}, {1, 0}, {0.5f, 0.5f}, {-120, 120}, {160, 160}, {1080, 40}, {1240, 200}},
        {"pivot at the top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -90}, {1000, 140}, {140, 490}, {1140, 630}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10}, {1260, 710}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 640}, {1280, 720}},
        {"pivot off the rectangle", {0, 0}, {0, 0}, {2, 0}, {100, 0}, {50, 50}, {0, 0}, {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* o = Rect(nullptr, c.aMin, c.aMax, c.pivot, c.pos, c.size);
        ExpectRect(RectOnScreen(o, {1280, 720}), c.min, c.max);
        // Twice the pixels, twice the rectangle.
        ExpectRect(RectOnScreen(o, {2560, 1440}), c.min * 2.0f, c.max * 2.0f);
        o->SetActive(false);
    }
}

TEST_F(LayoutTest, ChildrenFollowParentsAndScaleAroundThePivot) {
    // A panel whose scale tween starts small, with a button in its lower right.
    Object* panel = Rect(nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
    Object* btn = Rect(panel, {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 50});
    const glm::ivec2 screen{1280, 720};
    ExpectRect(RectOnScreen(btn, screen), {820, 180}, {920, 230});
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(RectOnScreen(panel, screen), {490, 260}, {790, 460});
    // Offsets from the panel's centre (640, 360) halve: the button's left edge was 180 to the
    // right and is now 90, at 730.
    ExpectRect(RectOnScreen(btn, screen), {730, 270}, {780, 295});
    // Turned a quarter about z: the button swings round the panel's centre.
    panel->transform().SetLocalScale({1, 1, 1});
    panel->transform().SetLocalEulerAngles({0, 0, 90});
    ExpectRect(RectOnScreen(panel, screen), {440, 60}, {840, 660});
    // A quarter turn takes an offset (x, y) to (-y, x), so 180..280 by -180..-130 becomes 130..180
    // by 180..280 about the centre.
    ExpectRect(RectOnScreen(btn, screen), {770, 540}, {820, 640});
    // An object without a RectTransform fills its parent.
    Object* filler = world.CreateObject("Filler", btn);
    ExpectRect(RectOnScreen(filler, screen), {770, 540}, {820, 640});
}

TEST_F(LayoutTest, TheWholeLayoutAgreesWithTheOneElementPath) {
    Object* a = Rect(nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, -5}, {-100, -50});
    Object* b = Rect(a, {0.2f, 0.1f}, {0.6f, 0.3f}, {0.3f, 0.7f}, {5, 7}, {11, 13});
    // The odd angle and uneven scale pass down to c, so both routes must combine the parents'
    // transforms alike.
    b->transform().SetLocalEulerAngles({0, 0, 30});
    b->transform().SetLocalScale({1.2f, 0.8f, 1});
    Object* c = Rect(b, {0, 1}, {0, 1}, {0, 1}, {3, -3}, {40, 20});
    UiLayout layout;
    for (glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{2400, 1080}, glm::ivec2{1024, 768}}) {
        layout.Build(world, screen);
        for (Object* o : {a, b, c}) {
            const auto whole = layout.RectOnScreen(o);
            const auto single = RectOnScreen(o, screen);
            ASSERT_TRUE(whole && single);
            EXPECT_NEAR(glm::distance(whole->min, single->min), 0, 1e-3);
            EXPECT_NEAR(glm::distance(whole->max, single->max), 0, 1e-3);
        }
    }
}

TEST_F(LayoutTest, OnlyActiveElementsOfEnabledScreenCanvasesAreOnScreen) {
    Object* o = Rect(nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    const glm::ivec2 screen{1280, 720};
    o->SetActive(false);
    EXPECT_FALSE(RectOnScreen(o, screen));
    o->SetActive(true);
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(RectOnScreen(o, screen));
    canvas->GetComponent<Canvas>()->SetEnabled(true);
    canvas->GetComponent<Canvas>()->worldSpace = true;
    EXPECT_FALSE(RectOnScreen(o, screen)) << "a world panel has no fixed place on screen";
    EXPECT_FALSE(RectOnScreen(world.CreateObject("Loose"), screen));
}

TEST_F(LayoutTest, CanvasesSortAndGroupsMultiplyDown) {
    auto addCanvas = [&](const char* name, int order, bool worldSpace) {
        Object* c = world.CreateObject(name);
        auto* cv = c->AddComponent<Canvas>();
        cv->sortingOrder = order;
        cv->worldSpace = worldSpace;
        return c;
    };
    // By order alone Hud (0) would come before Loading (100); being in the world, it is expected
    // after the screen canvases.
    addCanvas("Hud", 0, true);
    Object* top = addCanvas("Loading", 100, false);
    addCanvas("Back", -1, false);
    // A canvas inside a canvas is part of the outer one's tree.
    world.CreateObject("Inner", canvas)->AddComponent<Canvas>()->sortingOrder = 500;

    Object* panel = Rect(nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* g1 = panel->AddComponent<CanvasGroup>();
    g1->alpha = 0.5f;
    g1->blocksRaycasts = false;
    Object* child = Rect(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* g2 = child->AddComponent<CanvasGroup>();
    g2->alpha = 0.5f;
    g2->interactable = false;
    // A group on the canvas object counts too: 0.8 * 0.5 * 0.5 = 0.2 for the child.
    canvas->AddComponent<CanvasGroup>()->alpha = 0.8f;

    UiLayout layout;
    layout.Build(world, {1280, 720});
    std::vector<std::string> order;
    for (const UiCanvas& c : layout.canvases()) order.push_back(c.object->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "Canvas", "Loading", "Hud"}));
    EXPECT_EQ(layout.canvases()[2].object, top);
    const UiElement* e = layout.Find(child);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->alpha, 0.2f);
    EXPECT_FALSE(e->interactable);
    EXPECT_FALSE(e->blocksRaycasts);
    // Flags pass down, not up: the child takes blocksRaycasts = false from the panel, but its own
    // interactable = false leaves the panel alone.
    EXPECT_TRUE(layout.Find(panel)->interactable);
    EXPECT_NE(layout.Find(world.Find("Canvas/Inner")), nullptr);
}

TEST_F(LayoutTest, AWorldCanvasIsItsOwnSizeAroundItsPivot) {
    Object* hud = world.CreateObject("TruckHud");
    auto* cv = hud->AddComponent<Canvas>();
    cv->worldSpace = true;
    auto* rt = hud->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    rt->pivot = {0.5f, 0};
    Object* label = Rect(hud, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40});
    label->SetName("Speed");
    UiLayout layout;
    layout.Build(world, {1280, 720});
    const UiElement* root = layout.Find(hud);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->rect.min, Vec2(-100, 0));
    EXPECT_EQ(root->rect.max, Vec2(100, 100));
    const UiElement* e = layout.Find(label);
    // rect is in the element's own space and toCanvas brings it into the canvas's. The strip is 40
    // high and hangs from the top edge at 100, so it starts at 60.
    EXPECT_EQ(e->toCanvas.Apply(e->rect.min), Vec2(-100, 60));
    EXPECT_EQ(e->toCanvas.Apply(e->rect.max), Vec2(100, 100));
    EXPECT_FALSE(layout.RectOnScreen(label));
}

}  // namespace
