// What the interface would draw, built without a window.
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/Text.h"
#include "engine/ui_render/GlyphAtlas.h"
#include "engine/ui_render/UiDrawList.h"
#include "engine/ui_render/UiSprite.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Each test adds elements under one canvas and then calls Build, which lays out the world and
// turns the layout into quads of four vertices. Build returns the same list every time, so a
// second call overwrites what an earlier reference shows; copy out the values you want to compare
// first.
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // No position is given, so the tests below find these rectangles centred on their parent,
    // around (640, 360) for a direct child of the canvas.
    Object* Rect(const char* name, Vec2 size, Object* parent = nullptr) {
        Object* o = world.CreateObject(name, parent ? parent : canvas);
        o->AddComponent<RectTransform>()->sizeDelta = size;
        return o;
    }
    const UiDrawList& Build() {
        // The draw list reads the layout, so this must run first for changes to the world since
        // the last call to show.
        layout.Build(world, {1280, 720});
        BuildDrawList(layout, GlyphAtlas::Shared(), options, list);
        return list;
    }
    // Vertex colours are bytes, so a channel is off by up to about 0.004 after the round trip; the
    // tests compare with 0.01.
    static Color ColorOf(const UiVertex& v) { return {v.color[0] / 255.f, v.color[1] / 255.f, v.color[2] / 255.f, v.color[3] / 255.f}; }

    World world;
    Object* canvas = nullptr;
    UiLayout layout;
    UiDrawList list;
    // The options last for the whole test: a pressed callback stays in force in later builds until
    // it is cleared.
    UiDrawOptions options;
};

TEST_F(DrawListTest, EachKindOfElementDrawsItsQuadsInOneBatch) {
    Rect("Panel", {600, 400})->AddComponent<Image>()->sprite = "Round";
    auto* label = Rect("Label", {300, 60})->AddComponent<Text>();
    // Five characters but four quads, because the space has no image.
    label->text = "Go go";
    Rect("Wheel", {200, 200})->AddComponent<SteeringWheel>();
    Rect("Volume", {300, 40})->AddComponent<Slider>();
    // A rectangle without a graphic adds nothing to the count.
    Rect("Empty", {50, 50});
    const UiDrawList& d = Build();
    // 1 panel + 4 glyphs + the wheel's 4 parts thrice (shadow, outline, body), hub and mark
    // + 4 slider parts.
    EXPECT_EQ(d.quadCount(), 1u + 4u + 14u + 4u);
    ASSERT_EQ(d.canvases.size(), 1u);
    EXPECT_EQ(d.canvases[0].batchCount, 1u);
    EXPECT_EQ(d.batches[0].quadCount, d.quadCount());
    EXPECT_EQ(d.vertices.size(), 4 * d.quadCount());
    // The kind is stored in each vertex, which lets shapes and text share a batch. Vertex 0 opens
    // the panel and vertex 4 the first letter.
    EXPECT_EQ(d.vertices[0].kind, float(UiDrawKind::Shape));
    EXPECT_EQ(d.vertices[4].kind, float(UiDrawKind::Text));
    // The panel's shape: half size and the rounded corners, in reference units.
    EXPECT_EQ(d.vertices[0].shape, Vec4(300, 200, 24, 0));
}

TEST_F(DrawListTest, ARawImageSplitsTheBatchForItsTexture) {
    Rect("A", {10, 10})->AddComponent<Image>();
    Rect("Map", {200, 200})->AddComponent<RawImage>()->texture = "MapTexture";
    Rect("B", {10, 10})->AddComponent<Image>();
    // A raw image without a texture must not start a batch of its own, so the count stays at
    // three.
    Rect("NoTexture", {10, 10})->AddComponent<RawImage>();
    const UiDrawList& d = Build();
    ASSERT_EQ(d.batches.size(), 3u);
    EXPECT_EQ(d.batches[0].texture, "");
    EXPECT_EQ(d.batches[1].texture, "MapTexture");
    EXPECT_EQ(d.batches[2].texture, "");
    // A quad takes four vertices, so the map's begin at 4; its first and last vertices are
    // opposite corners and carry the two ends of the texture.
    EXPECT_EQ(d.vertices[4].kind, float(UiDrawKind::Texture));
    EXPECT_EQ(d.vertices[4].uv, Vec2(0, 0));
    EXPECT_EQ(d.vertices[7].uv, Vec2(1, 1));
}

TEST_F(DrawListTest, ButtonStatesTintTheirImage) {
    Object* b = Rect("Btn", {200, 100});
    // Red and blue differ, so the checks show that the tint multiplies the image's colour instead
    // of replacing it.
    b->AddComponent<Image>()->color = {0.2f, 0.6f, 1.0f, 1};
    auto* button = b->AddComponent<Button>();
    // Every call builds again, so a state changed just before is already visible in the colour
    // returned.
    auto tintOf = [&] { return ColorOf(Build().vertices.back()); };  // the body, over its shadow
    const ButtonTints& t = options.style.tints;
    auto expect = [&](const Color& tint, const char* state) {
        const Color c = tintOf();
        EXPECT_NEAR(c.r, 0.2f * tint.r, 0.01f) << state;
        EXPECT_NEAR(c.b, 1.0f * tint.b, 0.01f) << state;
        EXPECT_NEAR(c.a, tint.a, 0.01f) << state;
    };
    expect(t.normal, "normal");
    options.pressed = [b](const Object* o) { return o == b; };
    expect(t.pressed, "pressed");
    // The callback is cleared so that the next states are not drawn as a pressed button.
    options.pressed = nullptr;
    button->interactable = false;
    expect(t.nonInteractable, "not interactable");
    button->interactable = true;
    // The button's own flag is true again here, so the look comes from the group, even though that
    // group sits on the same object.
    b->AddComponent<CanvasGroup>()->interactable = false;
    expect(t.nonInteractable, "in a group that is not interactable");
    // With the group restored, the disabled tint is checked with nothing else holding the button
    // back.
    b->GetComponent<CanvasGroup>()->interactable = true;
    button->SetEnabled(false);
    expect(t.disabled, "disabled");
    // A held pointer-events control looks pressed without being asked.
    Object* gas = Rect("Gas", {100, 100});
    gas->AddComponent<Image>();
    auto* pe = gas->AddComponent<PointerEvents>();
    world.Step(0.016f);
    pe->PointerDown();
    const Color held = ColorOf(Build().vertices.back());
    // The image keeps its default colour, which leaves the tint's red unchanged.
    EXPECT_NEAR(held.r, t.pressed.r, 0.01f);
}

TEST_F(DrawListTest, PressedControlsSinkOverTheirShadowWithWhatIsOnThem) {
    Object* b = Rect("Btn", {200, 100});
    b->AddComponent<Image>()->color = {0.2f, 0.3f, 0.4f, 1};
    b->AddComponent<Button>();
    auto* label = Rect("Label", {200, 100}, b)->AddComponent<Text>();
    label->text = "I";
    // Vertices 0 and 1 of a quad are its left and right ends on one edge, so their distance in x
    // is the width.
    auto width = [](const UiDrawList& d, size_t quad) { return d.vertices[quad * 4 + 1].position.x - d.vertices[quad * 4].position.x; };
    const UiDrawList& up = Build();
    ASSERT_EQ(up.quadCount(), 3u);  // shadow, body, glyph
    EXPECT_LT(up.vertices[0].position.y, up.vertices[4].position.y);  // the shadow sits lower
    // These widths are copied now because up and down refer to the same list, which the next Build
    // overwrites.
    const float bodyUp = width(up, 1), glyphUp = width(up, 2);
    options.pressed = [b](const Object* o) { return o == b; };
    const UiDrawList& down = Build();
    // Without the shadow every quad moves up one place: the body goes from 1 to 0 and the glyph
    // from 2 to 1.
    ASSERT_EQ(down.quadCount(), 2u);  // covering its shadow
    const float k = options.style.pressedScale;
    EXPECT_NEAR(width(down, 0), bodyUp * k, 0.05f);
    // The label is a child without a button of its own, yet it shrinks by the same factor, so the
    // text stays in proportion to the button.
    EXPECT_NEAR(width(down, 1), glyphUp * k, 0.05f);
}

TEST_F(DrawListTest, IconsDrawFromTheGlyphAtlasInTheTextBatch) {
    RegisterIcon("test_square", IconShape().Box({0, 0}, {0.5f, 0.5f}));
    auto* img = Rect("Icon", {100, 60})->AddComponent<Image>();
    // With a clear colour the image's own shape adds no quad, which leaves the icon and its shadow
    // to count.
    img->color = {0, 0, 0, 0};
    img->icon = "test_square";
    img->iconScale = 0.5f;
    img->iconShadow = 0.5f;
    Rect("Label", {100, 60})->AddComponent<Text>()->text = "A";
    const UiDrawList& d = Build();
    ASSERT_EQ(d.quadCount(), 3u);  // icon shadow, icon, glyph
    EXPECT_EQ(d.batches.size(), 1u);
    EXPECT_EQ(d.vertices[4].kind, static_cast<float>(UiDrawKind::Text));
    // Half the short side: the -1..1 square spans 30 pixels, the padding on top.
    const float edge = 1.0f + 2.0f * GlyphAtlas::kIconPadding / GlyphAtlas::kIconPixels;
    // The icon takes half of the 60 unit side, 30 units, and its quad is wider by the padding on
    // both sides, so that soft edges are not cut off.
    EXPECT_NEAR(d.vertices[5].position.x - d.vertices[4].position.x, 30 * edge, 1e-3);
    EXPECT_NEAR(ColorOf(d.vertices[0]).a, 0.5f, 0.01f);
    // An unknown name draws nothing.
    img->icon = "no_such_icon";
    img->iconShadow = 0;
    // The one quad left is the label's letter.
    EXPECT_EQ(Build().quadCount(), 1u);
}

TEST_F(DrawListTest, GroupAlphaFadesAndFillCutsTheImage) {
    Object* panel = Rect("Panel", {400, 100});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* bar = Rect("Bar", {400, 100}, panel)->AddComponent<Image>();
    bar->color = {1, 1, 1, 0.8f};
    bar->fillAmount = 0.25f;
    const UiDrawList& d = Build();
    ASSERT_EQ(d.quadCount(), 1u);
    // The group's alpha multiplies the image's: 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(ColorOf(d.vertices[0]).a, 0.4f, 0.01f);
    // The quad ends a quarter of the way along; its left edge has the smoothing margin.
    EXPECT_NEAR(d.vertices[1].position.x, 440 + 100, 1e-3);
    // The bar is 400 wide in a canvas of 1280, so it starts at 440. A quarter of it ends at 540,
    // and that cut edge gets no margin, while the true left edge reaches one unit further out.
    EXPECT_NEAR(d.vertices[0].position.x, 440 - 1, 1e-3);
    EXPECT_EQ(d.vertices[0].shape, Vec4(200, 50, 0, 0)) << "the shape stays whole, only the quad is cut";
    panel->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_EQ(Build().quadCount(), 0u) << "a faded-out group draws nothing";
    bar->fillAmount = 0;
    // The group is visible again, so the empty list now comes from the zero fill alone.
    panel->GetComponent<CanvasGroup>()->alpha = 1;
    EXPECT_EQ(Build().quadCount(), 0u);
}

TEST_F(DrawListTest, AFadingImageIsClearAtItsRightEdgeOnly) {
    // An image in front of the fading one puts its vertices at 4 and would show it if the fade
    // were applied to the wrong quad.
    Rect("Before", {10, 10})->AddComponent<Image>();
    auto* shade = Rect("Shade", {200, 100})->AddComponent<Image>();
    shade->sprite = "FadeRight";
    shade->color = {0, 0, 0, 0.6f};
    const UiDrawList& d = Build();
    ASSERT_EQ(d.quadCount(), 2u);
    const UiVertex* v = &d.vertices[4];
    EXPECT_NEAR(ColorOf(v[0]).a, 0.6f, 0.01f);
    EXPECT_NEAR(ColorOf(v[2]).a, 0.6f, 0.01f);
    // Vertices 1 and 3 form the right side, and 0 and 2 the left. Clearing the alpha of one side
    // lets interpolation across the quad make the fade.
    EXPECT_EQ(v[1].color[3], 0);
    EXPECT_EQ(v[3].color[3], 0);
    EXPECT_GT(v[1].position.x, v[0].position.x);
    EXPECT_EQ(d.vertices[1].color[3], 255) << "the image before keeps its colour";
}

TEST_F(DrawListTest, TheWheelTurnsWithItsObject) {
    Object* o = Rect("Wheel", {200, 200});
    auto* wheel = o->AddComponent<SteeringWheel>();
    world.Step(0.016f);
    auto markCentre = [&] {
        const UiDrawList& d = Build();
        const UiVertex* v = &d.vertices[d.vertices.size() - 4];  // the top mark, drawn last
        // The midpoint of two opposite corners is the quad's centre at any rotation.
        return (v[0].position + v[3].position) * 0.5f;
    };
    const Vec2 up = markCentre();
    EXPECT_NEAR(up.x, 640, 1e-2);
    // The wheel's radius is 100, so a centre more than 80 above the middle puts the mark near the
    // rim.
    EXPECT_GT(up.y, 360 + 80);
    // A positive angle turns clockwise: the mark goes from the top to the right, and its height
    // returns to the middle, 360.
    wheel->SetAngle(90);  // a quarter to the right
    const Vec2 right = markCentre();
    EXPECT_GT(right.x, 640 + 80);
    EXPECT_NEAR(right.y, 360, 1e-2);
}

TEST_F(DrawListTest, TheHeldWheelSinksOntoItsShadowAndLightsItsOutline) {
    Object* o = Rect("Wheel", {200, 200});
    auto* wheel = o->AddComponent<SteeringWheel>();
    // The quarter turn matters: a shadow offset that turned with the wheel would point sideways,
    // and shadowBelow would come out near zero.
    wheel->SetAngle(90);
    world.Step(0.016f);
    struct Look {
        size_t quads;
        Color outline;  // the rim's outline: the first quad after the shadows
        float rimRight;
        float shadowBelow;  // how far the first quad's centre lies under the wheel's centre
    };
    auto look = [&] {
        const UiDrawList& d = Build();
        const size_t quads = d.quadCount();
        // Four shadows come first while the wheel is free, so the outline is quad 4. Held, those
        // four are gone, 14 - 4 = 10, and the outline moves to quad 0.
        const size_t outline = quads == 14 ? 4 : 0;
        const UiVertex* v = &d.vertices[outline * 4];
        float right = -1e9f;
        // The wheel is turned, so no fixed vertex is the rightmost one and all four are compared.
        for (int i = 0; i < 4; ++i) right = std::max(right, v[i].position.x);
        const Vec2 first = (d.vertices[0].position + d.vertices[3].position) * 0.5f;
        // Y grows upwards, so a positive difference means below the centre. It describes a shadow
        // just for the free wheel; once held, the first quad is the outline.
        return Look{quads, ColorOf(v[0]), right, 360 - first.y};
    };
    const Look free = look();
    EXPECT_EQ(free.quads, 14u);
    EXPECT_GT(free.shadowBelow, 5) << "the shadow lies straight down although the wheel is turned a quarter";
    ASSERT_TRUE(wheel->PointerDown({0, 50}));
    const Look held = look();
    EXPECT_EQ(held.quads, 10u) << "no shadow while held";
    EXPECT_LT(held.rimRight, free.rimRight - 2) << "it sinks";
    EXPECT_NEAR(held.outline.r, options.style.wheelHeldOutline.r, 0.01f);
    EXPECT_NEAR(held.outline.b, options.style.wheelHeldOutline.b, 0.01f);
    // Comparing with the free look proves a visible change, which matching the style's colour
    // alone would not.
    EXPECT_GT(std::abs(held.outline.b - free.outline.b), 0.3f) << "the outline lights up";
}

TEST(Sprites, NamesPickShapesAndUnknownOnesDrawRectangles) {
    EXPECT_EQ(SpriteShapeOf("", {100, 50}).cornerRadius, 0);
    EXPECT_FLOAT_EQ(SpriteShapeOf("Round", {100, 50}).cornerRadius, 10);
    // A fifth of the short side gives 10 for a height of 50 but would give 80 for 400, so the
    // radius is capped at 24.
    EXPECT_FLOAT_EQ(SpriteShapeOf("Round", {800, 400}).cornerRadius, 24) << "big panels keep modest corners";
    EXPECT_FLOAT_EQ(SpriteShapeOf("Circle", {80, 80}).cornerRadius, 40);
    // Half the short side rounds the ends fully: 60 / 2 = 30, whatever the length.
    EXPECT_FLOAT_EQ(SpriteShapeOf("Pill", {300, 60}).cornerRadius, 30);
    EXPECT_GT(SpriteShapeOf("Ring", {80, 80}).outline, 0);
    // An unknown name is no error: it gives square corners and no outline, so a mistyped sprite
    // still draws as a rectangle.
    const SpriteShape unknown = SpriteShapeOf("Nope", {80, 80});
    EXPECT_EQ(unknown.cornerRadius, 0);
    EXPECT_EQ(unknown.outline, 0);
}

}  // namespace
