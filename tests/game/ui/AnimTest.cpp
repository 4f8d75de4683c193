/*
 * Checks the Anim component, which tweens an element's scale, position and colour once its object
 * becomes active. Most tests build an inactive element through Element(), set Anim's fields,
 * activate it and let time pass with Run(); the fields must be set first because activation reads
 * them. The element begins at scale 2, position (100, 50) and red, and the expected numbers follow
 * from that. The last test fills the fields from a scene file instead.
 */
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Anim.h"
#include "game/ui/UiTypes.h"
#include "tests/game/state/SceneFixture.h"

namespace {

using eng::Color;
using eng::Object;
using eng::Vec2;
using eng::Vec3;

// Compares channel by channel with a tolerance, since a tweened colour need not land on exact
// floats.
void ExpectColor(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
    EXPECT_NEAR(a.a, b.a, 1e-4f);
}

class AnimTest : public SceneTest {
protected:
    // The scene file test refers to Anim by its type name, so the types have to be registered
    // before it loads.
    AnimTest() { RegisterGameUiTypes(); }

    // An inactive element with a rect and an image, so Anim's fields can be set first.
    Anim* Element() {
        // Each call makes a new element and points the three members at it; an earlier element
        // stays in the world until the test destroys it.
        element = world.CreateObject("Element");
        element->SetActive(false);
        rect = element->AddComponent<eng::RectTransform>();
        rect->anchoredPosition = {100, 50};
        image = element->AddComponent<eng::Image>();
        image->color = {1, 0, 0, 1};
        element->transform().SetLocalScale(Vec3(2));
        return element->AddComponent<Anim>();
    }

    Object* element = nullptr;
    eng::RectTransform* rect = nullptr;
    eng::Image* image = nullptr;
};

TEST_F(AnimTest, WithEveryFlagOffEnablingOnlyMarksItStarted) {
    Anim* anim = Element();
    element->SetActive(true);
    Run(1.0f);
    // The flag is set even though no tween was created, so it says that activation happened, not
    // that something moves.
    EXPECT_TRUE(anim->startAnim());
    EXPECT_EQ(tweens.activeCount(), 0u);
    EXPECT_EQ(element->transform().localScale(), Vec3(2));
    EXPECT_EQ(rect->anchoredPosition, Vec2(100, 50));
    ExpectColor(image->color, {1, 0, 0, 1});
}

TEST_F(AnimTest, LoopingScalePingPongsOnRealTimeAndStartsOnlyOnce) {
    Anim* anim = Element();
    anim->scale = true;
    // scaleTo multiplies the element's own scale: 2 x 1.5 = 3 after half a second, then back to 2
    // after the next half.
    anim->scaleTo = 1.5f;
    // Game time almost stands still here, so the scale can reach 3 in half a second only if the
    // tween ignores the time scale.
    world.SetTimeScale(0.0001f);
    element->SetActive(true);
    Run(0.5f);
    EXPECT_NEAR(element->transform().localScale().x, 3.0f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(element->transform().localScale().x, 2.0f, 1e-3f);
    Run(5.0f);
    EXPECT_EQ(tweens.activeCount(), 1u);

    // A second activation must not add another loop on the same scale, which would make the count
    // 2.
    element->SetActive(false);
    element->SetActive(true);
    EXPECT_EQ(tweens.activeCount(), 1u);
}

TEST_F(AnimTest, OneOffTweensWaitATenthOfASecondThenRunOnce) {
    Anim* anim = Element();
    anim->scale = true;
    anim->scaleLoop = false;
    anim->scaleTo = 0.5f;
    anim->color = true;
    anim->colorLoop = false;
    anim->colorSet = {0, 0, 1, 1};
    element->SetActive(true);
    Run(0.1f);
    EXPECT_FLOAT_EQ(element->transform().localScale().x, 2.0f);
    ExpectColor(image->color, {1, 0, 0, 1});
    // 0.65 s have now passed: the wait of 0.1 s and a tween of 0.5 s, with a little to spare.
    Run(0.55f);
    EXPECT_FLOAT_EQ(element->transform().localScale().x, 1.0f);
    ExpectColor(image->color, {0, 0, 1, 1});
    EXPECT_EQ(tweens.activeCount(), 0u);
}

// One direction of travel: with from set, the element starts at the field values and goes to its
// own; otherwise it goes the other way.
struct DirectionCase {
    bool from;
    Vec2 startPosition, endPosition;
    Color startColor, endColor;
};

// moveVector3 is (-300, 50, 9) and colorSet blue; the element sits at (100, 50) in red.
TEST_F(AnimTest, FromFlagsPickWhichEndTheSlideAndTintStartAt) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    for (const DirectionCase& c : {DirectionCase{true, {-300, 50}, {100, 50}, blue, red},
                                   DirectionCase{false, {100, 50}, {-300, 50}, red, blue}}) {
        SCOPED_TRACE(c.from ? "from" : "to");
        Anim* anim = Element();
        anim->move = anim->moveLoop = true;
        anim->moveFrom = c.from;
        anim->moveVector3 = {-300, 50, 9};
        // colorLoop keeps its default of true, so the tint returns in the second half-second
        // together with the slide.
        anim->color = true;
        anim->colorFrom = c.from;
        anim->colorSet = blue;
        element->SetActive(true);
        // Checked before any time passes: with from set, the jump to the start value happens
        // during activation itself.
        EXPECT_EQ(rect->anchoredPosition, c.startPosition);
        ExpectColor(image->color, c.startColor);
        Run(0.5f);
        EXPECT_NEAR(rect->anchoredPosition.x, c.endPosition.x, 1e-3f);
        EXPECT_NEAR(rect->anchoredPosition.y, c.endPosition.y, 1e-3f);
        ExpectColor(image->color, c.endColor);
        Run(0.5f);
        EXPECT_NEAR(rect->anchoredPosition.x, c.startPosition.x, 1e-3f);
        ExpectColor(image->color, c.startColor);
        world.Destroy(element);
        world.Step(kFrame);
    }
}

TEST_F(AnimTest, SceneFilesSetTheFieldsByTheirNamesAndEasesByName) {
    Write("scenes/Menu.json", R"({ "objects": [ { "name": "Title", "active": false, "components": [
        { "type": "Anim", "fields": { "scale": true, "scaleLoop": false, "scaleTo": 1.2, "scaleTime": 0.8,
          "scaleEaseType": "OutBack", "move": true, "moveFrom": false, "moveVector3": [0, -40, 0],
          "moveEaseType": "Linear", "colorSet": [1, 1, 0, 0.5], "colorEaseType": "Spring" } } ] } ] })");
    Load("Menu");
    const Anim* anim = world.Find("Title", true)->GetComponent<Anim>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->scale);
    EXPECT_FALSE(anim->scaleLoop);
    EXPECT_FLOAT_EQ(anim->scaleTo, 1.2f);
    EXPECT_FLOAT_EQ(anim->scaleTime, 0.8f);
    EXPECT_EQ(anim->scaleEaseType, eng::Ease::OutBack);
    EXPECT_FALSE(anim->moveFrom);
    EXPECT_EQ(anim->moveVector3, Vec3(0, -40, 0));
    EXPECT_EQ(anim->moveEaseType, eng::Ease::Linear);
    EXPECT_EQ(anim->colorSet, (Color{1, 1, 0, 0.5f}));
    EXPECT_EQ(anim->colorEaseType, eng::Ease::Spring);
    // Unwritten fields keep their defaults.
    EXPECT_FLOAT_EQ(anim->moveTime, 0.5f);
    EXPECT_TRUE(anim->colorLoop);
    // The object is inactive in the file, so loading alone must not start the animation.
    EXPECT_FALSE(anim->startAnim());
}

}  // namespace
