// The interface drawn by the GL driver (llvmpipe under a virtual X server in CI), at
// 640 x 360. Each test leaves its picture as a PNG next to the test binary.
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputRouter.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui_render/UiRenderer.h"
#include "tests/engine/render/GlFixture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

using namespace eng;
using render::PixelBuffer;

namespace {

const Color kClear{0.1f, 0.12f, 0.16f, 1};

// Sum over the three colour channels, so 0..765, with alpha left out. The 8-bit values promote to
// int before the subtraction, so a negative difference does not wrap.
int Diff(glm::u8vec4 a, glm::u8vec4 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The window opens once for the suite; the UiRenderer, main camera and screen canvas are made anew
// for each test on top of what GlTest sets up. A test arranges objects, calls Frame and reads
// colours from the picture it returns. At 640 x 360 a canvas unit is half a pixel, so sizes given
// to Element halve on screen.
class UiRenderGl : public GlTest {
protected:
    static void SetUpTestSuite() { OpenWindow("interface test", "ui"); }

    void SetUp() override {
        GlTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so
        // without this check the lines below would go on with a world_ or renderer_ that may not
        // be there.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ui_ = UiRenderer::Create(*world_, *renderer_, error);
        ASSERT_TRUE(ui_) << error;
        Object* cam = world_->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        camera_ = cam->AddComponent<Camera>();
        camera_->clearFlags = CameraClearFlags::SolidColor;
        camera_->backgroundColor = kClear;
        canvas_ = world_->CreateObject("Canvas");
        canvas_->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The UiRenderer was created from the world and the GL renderer, so it goes before the
        // base class takes those down. TearDown also runs after a skipped SetUp, when resetting
        // the empty pointer does nothing.
        ui_.reset();
        GlTest::TearDown();
    }

    Object* Element(const std::string& name, Object* parent, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
        Object* o = world_->CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }
    Text* Label(Object* parent, const std::string& text, int size, Color c = {1, 1, 1, 1}) {
        Object* o = world_->CreateObject("Label", parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        auto* t = o->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->color = c;
        t->alignment = TextAlignment::MiddleCenter;
        return t;
    }
    PixelBuffer Frame(const std::string& name) {
        // Drawing happens within the step, so changes to the scene show from the next Frame on.
        // The pixels are read before Swap, since a back buffer's contents are undefined after it.
        world_->Step(1.0f / 60);
        PixelBuffer p;
        EXPECT_TRUE(renderer_->ReadPixels(p));
        if (!name.empty()) p.WritePng(OutputPath(name));
        window_->Swap();
        return p;
    }
    // Pixels inside a screen rectangle (bottom-left origin) that differ from `base`.
    static int Changed(const PixelBuffer& p, const UiRect& r, glm::u8vec4 base, int tolerance = 40) {
        int n = 0;
        // Edges are truncated to whole pixels and the far edge is left out, so 45..595 counts 550
        // columns.
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
                if (Diff(p.At(x, y), base) > tolerance) ++n;
        return n;
    }
    static glm::u8vec4 Rgb(Color c) {
        // Rounds to the nearest level: 0.12 * 255 = 30.6 becomes 31. Components have to lie in
        // 0..1, as nothing clamps them here.
        return {static_cast<uint8_t>(c.r * 255 + 0.5f), static_cast<uint8_t>(c.g * 255 + 0.5f),
                static_cast<uint8_t>(c.b * 255 + 0.5f), 255};
    }

    std::unique_ptr<UiRenderer> ui_;
    Camera* camera_ = nullptr;
    Object* canvas_ = nullptr;
};


TEST_F(UiRenderGl, PanelButtonAndTextsInThreeScriptsAreDrawn) {
    Object* panel = Element("Panel", canvas_, {0, 0}, {1100, 600});
    auto* bg = panel->AddComponent<Image>();
    bg->color = {0.95f, 0.96f, 0.98f, 1};
    bg->sprite = "Round";
    const Color ink{0.1f, 0.12f, 0.16f, 1};
    Object* en = Element("English", panel, {0, 225}, {1000, 90});
    Label(en, "Deliver the cargo", 60, ink);
    Object* ru = Element("Russian", panel, {0, 125}, {1000, 90});
    Label(ru, "Доставьте груз", 60, ink);
    Object* zh = Element("Chinese", panel, {0, 25}, {1000, 90});
    Label(zh, "运送货物", 60, ink);
    // What four glyphs no font has look like: the missing box.
    Object* boxes = Element("Boxes", panel, {0, -75}, {1000, 90});
    Label(boxes, "\uE000\uE000\uE000\uE000", 60, ink);
    Object* btn = Element("BtnGo", panel, {0, -210}, {380, 120});
    auto* img = btn->AddComponent<Image>();
    img->color = {0.18f, 0.62f, 0.31f, 1};
    img->sprite = "Round";
    btn->AddComponent<Button>();
    Label(btn, "GO", 56);

    const PixelBuffer p = Frame("texts");
    const glm::ivec2 screen{kWidth, kHeight};
    const glm::u8vec4 paper = Rgb(bg->color);
    // Corners of the rounded panel stay the clear colour, its middle is the panel's.
    const UiRect panelRect = *RectOnScreen(panel, screen);
    EXPECT_LT(Diff(p.At(static_cast<int>(panelRect.min.x) + 1, static_cast<int>(panelRect.min.y) + 1), Rgb(kClear)), 30);
    // 30 px in at mid height is past the rounding and left of the centred text, so the bare panel
    // colour is expected.
    EXPECT_LT(Diff(p.At(static_cast<int>(panelRect.min.x) + 30, static_cast<int>(panelRect.center().y)), paper), 12);
    for (Object* line : {en, ru, zh}) {
        const UiRect r = *RectOnScreen(line, screen);
        EXPECT_GT(Changed(p, r, paper), 300) << line->name() << " shows no text";
    }
    // Chinese drawn with its own font, not as missing boxes: the line differs from one
    // of four boxes laid out the same way.
    const UiRect zr = *RectOnScreen(zh, screen), br = *RectOnScreen(boxes, screen);
    // The rows lie 100 units, exactly 50 px, apart, so both fall the same way on the pixel grid
    // and can be compared point by point. The limit of 150 out of 765 passes over faint
    // differences at glyph edges.
    int differing = 0;
    for (int y = 0; y < static_cast<int>(zr.size().y); ++y)
        for (int x = 0; x < static_cast<int>(zr.size().x); ++x)
            if (Diff(p.At(int(zr.min.x) + x, int(zr.min.y) + y), p.At(int(br.min.x) + x, int(br.min.y) + y)) > 150) ++differing;
    EXPECT_GT(differing, 400) << "the Chinese line looks like missing-glyph boxes";
    const UiRect b = *ui_->layout().RectOnScreen(btn);  // as last drawn
    EXPECT_LT(Diff(p.At(static_cast<int>(b.min.x) + 12, static_cast<int>(b.center().y)), Rgb(img->color)), 12);
    EXPECT_EQ(ui_->stats().drawCalls, 1) << "one canvas without raw images is one draw";
}

TEST_F(UiRenderGl, APressedButtonLooksDifferentAndAHalfFadedGroupBlends) {
    Object* btn = Element("Btn", canvas_, {-300, 0}, {300, 200});
    auto* img = btn->AddComponent<Image>();
    img->color = {0.9f, 0.5f, 0.1f, 1};
    img->sprite = "Round";
    btn->AddComponent<Button>();
    auto* events = btn->AddComponent<PointerEvents>();
    Object* panel = Element("Faded", canvas_, {300, 0}, {300, 200});
    panel->AddComponent<Image>()->color = {1, 1, 1, 1};
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    const glm::ivec2 screen{kWidth, kHeight};
    // Worked out from the scene before anything is drawn; the centres, (170, 180) and (470, 180),
    // serve for all three pictures.
    const Vec2 b = RectOnScreen(btn, screen)->center();
    const Vec2 f = RectOnScreen(panel, screen)->center();

    const PixelBuffer normal = Frame("normal");
    ASSERT_TRUE(events->PointerDown());
    const PixelBuffer pressed = Frame("pressed");
    const glm::u8vec4 n = normal.At(int(b.x), int(b.y)), p = pressed.At(int(b.x), int(b.y));
    EXPECT_LT(Diff(n, Rgb(img->color)), 8);
    EXPECT_GT(Diff(n, p), 60) << "the pressed tint shows";
    EXPECT_LT(p.r, n.r);
    // Released first, so the next picture shows the disabled look and not the pressed one.
    events->PointerUp();
    btn->GetComponent<Button>()->interactable = false;
    const PixelBuffer off = Frame("not_interactable");
    EXPECT_GT(Diff(off.At(int(b.x), int(b.y)), n), 60);

    // White at half opacity over the clear colour: halfway between them.
    const glm::u8vec4 half = normal.At(int(f.x), int(f.y));
    const glm::u8vec4 clear = Rgb(kClear);
    // For red that is (255 + 26) / 2 = 140.5, with 4 levels of slack for rounding.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(half[c], (255 + clear[c]) / 2.0f, 4) << "channel " << c;
}

// The platform's mouse events (window points from the top left) reach the control drawn
// under them: drawing and hit testing agree on where things are.
TEST_F(UiRenderGl, AClickFromThePlatformPressesTheButtonDrawnThere) {
    // Placed off centre, at x 70..170 and y 50..110 from the bottom, so a click with y the wrong
    // way up would miss it.
    Object* btn = Element("Btn", canvas_, {-400, -200}, {200, 120});
    auto* img = btn->AddComponent<Image>();
    img->color = {0.9f, 0.2f, 0.6f, 1};
    int clicks = 0;
    btn->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    const PixelBuffer p = Frame("click_target");
    // Find the button's colour on screen, then click the middle of what was found.
    int minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
    // The bounds start inside out, so the first match sets all four, and maxX stays at -1 when no
    // pixel matches.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (Diff(p.At(x, y), Rgb(img->color)) < 10) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "the button is not on screen";
    // SDL counts y from the top, the picture from the bottom: middle row 79 becomes 360 - 1 - 79 =
    // 280.
    const int cx = (minX + maxX) / 2, cyFromTop = kHeight - 1 - (minY + maxY) / 2;

    EventPump pump;
    InputRouter router(*world_);
    router.SetScreen(window_->drawableSize(), window_->pixelScale());
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window_->sdlWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = cx;
        e.button.y = cyFromTop;
        // SDL copies the event into its queue, so the local may go out of scope. Down is queued
        // before up, and the pair at one point must make a single click.
        SDL_PushEvent(&e);
    }
    std::vector<PlatformEvent> events;
    pump.Poll(events);
    for (const PlatformEvent& e : events) router.Handle(e);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiRenderGl, AWorldCanvasIsDrawnInDepthAndReadsTheRightWayRound) {
    // The camera looks along +z, so smaller z is nearer: the panel at z = 0 is 10 m away, and the
    // post at z = -2 stands in front of it.
    camera_->transform().SetPosition({0, 0, -10});
    // A panel 4 m wide facing the camera: red on its left half, blue on its right.
    Object* hud = world_->CreateObject("Hud");
    auto* cv = hud->AddComponent<Canvas>();
    cv->worldSpace = true;
    hud->AddComponent<RectTransform>()->sizeDelta = {400, 200};
    // One canvas unit becomes 1 cm, so the panel runs from x = -2 to 2 with the colours meeting at
    // 0.
    hud->transform().SetLocalScale(Vec3(0.01f));
    Object* red = Element("Red", hud, {-100, 0}, {200, 200});
    red->AddComponent<Image>()->color = {1, 0, 0, 1};
    Object* blue = Element("Blue", hud, {100, 0}, {200, 200});
    blue->AddComponent<Image>()->color = {0, 0, 1, 1};
    // A white post in front of the panel's middle hides part of it.
    Object* post = world_->CreateObject("Post");
    post->transform().SetPosition({0, 0, -2});
    post->transform().SetLocalScale({0.5f, 6, 0.5f});
    auto* mr = post->AddComponent<MeshRenderer>();
    mr->mesh = "Box";
    // Unlit, so its pixels are the plain white compared below, whatever the lighting.
    mr->unlit = true;
    mr->color = {1, 1, 1, 1};

    const PixelBuffer p = Frame("world_canvas");
    // Captures p, so it reads the first picture; the later frames do their own projection.
    auto at = [&](const Vec3& w) {
        const Vec3 s = camera_->WorldToScreenPoint(w);
        return p.At(int(s.x), int(s.y));
    };
    EXPECT_LT(Diff(at({-1.5f, 0, 0}), {255, 0, 0, 255}), 10) << "red on the left";
    EXPECT_LT(Diff(at({1.5f, 0, 0}), {0, 0, 255, 255}), 10) << "blue on the right";
    EXPECT_LT(Diff(at({0, 0.5f, -2}), {255, 255, 255, 255}), 10) << "the nearer post hides the panel";
    EXPECT_LT(Diff(at({3, 0, 0}), Rgb(kClear)), 10) << "nothing drawn beside the panel";
    // Behind the post, the panel is hidden by depth.
    post->transform().SetPosition({0, 0, 5});
    const PixelBuffer q = Frame("world_canvas_front");
    const Vec3 s = camera_->WorldToScreenPoint({0.2f, 0, 0});
    EXPECT_LT(Diff(q.At(int(s.x), int(s.y)), {0, 0, 255, 255}), 10) << "the panel in front of the post";
    // Drawn over the world, the nearer post no longer hides it.
    post->transform().SetPosition({0, 0, -2});
    // The sight line to x = 0.1 on the panel passes the post's depth at 0.1 * 8 / 10 = 0.08, near
    // the post's middle, so blue there means that depth was disregarded.
    cv->overWorld = true;
    const PixelBuffer r = Frame("world_canvas_over");
    const Vec3 o = camera_->WorldToScreenPoint({0.1f, 0, 0});
    EXPECT_LT(Diff(r.At(int(o.x), int(o.y)), {0, 0, 255, 255}), 10) << "the panel over the post";
}

TEST_F(UiRenderGl, ARawImageShowsARenderTexture) {
    Object* mapCam = world_->CreateObject("MapCamera");
    auto* mc = mapCam->AddComponent<Camera>();
    // The name ties the two ends together: this camera draws into MapTexture and the RawImage
    // below shows the texture of that name.
    mc->targetTexture = "MapTexture";
    mc->clearFlags = CameraClearFlags::SolidColor;
    // Nothing in this scene has a mesh, so the texture should be this one colour all over.
    mc->backgroundColor = {0.1f, 0.8f, 0.3f, 1};
    mc->depth = -1;
    Object* map = Element("Map", canvas_, {0, 0}, {400, 300});
    map->AddComponent<RawImage>()->texture = "MapTexture";
    // This frame's picture is dropped, and the empty name writes no file. The check reads the
    // second, when the map camera has already run once.
    Frame("");
    const PixelBuffer p = Frame("raw_image");
    const Vec2 c = RectOnScreen(map, {kWidth, kHeight})->center();
    EXPECT_LT(Diff(p.At(int(c.x), int(c.y)), Rgb(mc->backgroundColor)), 10);
}

}  // namespace
