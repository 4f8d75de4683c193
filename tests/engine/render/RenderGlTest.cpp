// Real pixels from the GL driver (llvmpipe under a virtual X server in CI). Compared with
// tolerances; each test also leaves its picture as a PNG next to the test binary.
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Halo.h"
#include "engine/render/Light.h"
#include "engine/render/MeshParts.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/GlFixture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace eng;
using render::PixelBuffer;

namespace {

// The weights add up to 1, so the result stays within 0 to 255 like the channels. Alpha is
// ignored.
float Luma(glm::u8vec4 p) { return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b; }

// Scene builders and picture readers shared by the tests below. A test fills the world with the
// Add helpers, calls Frames to draw it, then asks PixelAt for the colour at a world position,
// passing the camera that drew the picture.
class RenderGl : public GlTest {
protected:
    // Runs once before the first test of the suite, so the tests share one window.
    static void SetUpTestSuite() { OpenWindow("render test", "render"); }

    // The object is named after its mesh. The renderer is returned so that a test can set further
    // fields, such as unlit, before the first frame is drawn.
    MeshRenderer* Add(const std::string& mesh, const Vec3& pos, const Vec3& scale, Color c, bool isStatic = false) {
        Object* o = world_->CreateObject(mesh);
        o->transform().SetPosition(pos);
        o->transform().SetLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->color = c;
        r->isStatic = isStatic;
        return r;
    }
    Camera* AddCamera(const Vec3& pos, const Vec3& target) {
        Object* o = world_->CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->transform().SetPosition(pos);
        o->transform().LookAt(target);
        return o->AddComponent<Camera>();
    }
    // The sun shining from `towardsSun`.
    Light* AddSun(const Vec3& towardsSun) {
        Object* o = world_->CreateObject("Directional Light");
        // The light points away from the sun, hence the minus sign. Callers may pass a direction
        // of any length except zero, which cannot be normalized.
        o->transform().SetRotation(math::LookRotation(-glm::normalize(towardsSun)));
        return o->AddComponent<Light>();
    }
    RenderSettings* AddSettings() { return world_->CreateObject("Environment")->AddComponent<RenderSettings>(); }

    // A few frames, swapped as the game does, then the picture of one more.
    PixelBuffer Frames(int n, const std::string& name = {}) {
        // Frames(n) steps the world n + 1 times but swaps only n times: the last frame is read
        // back before any swap. Frames(0) thus draws and reads exactly one frame.
        for (int i = 0; i < n; ++i) {
            world_->Step(1.0f / 60);
            window_->Swap();
        }
        world_->Step(1.0f / 60);
        PixelBuffer p;
        // A fatal ASSERT cannot be used in a function that returns a value, so after a failed read
        // the test goes on with whatever p holds.
        EXPECT_TRUE(renderer_->ReadPixels(p));
        if (!name.empty()) p.WritePng(OutputPath(name));
        return p;
    }
    // Screen points and PixelBuffer both count y from the bottom, so no flip is needed. The point
    // must be in view, and the colour is that of whatever is drawn in front of it: there is no
    // check for occlusion.
    glm::u8vec4 PixelAt(const PixelBuffer& p, const Camera& cam, const Vec3& world) {
        const Vec3 s = cam.WorldToScreenPoint(world);
        return p.At(static_cast<int>(s.x), static_cast<int>(s.y));
    }

};

TEST_F(RenderGl, WindowReportsItsContextAndSizes) {
    // A search that may only start at position 0 is a prefix test.
    EXPECT_EQ(window_->glVersion().rfind("OpenGL ES 3", 0), 0u) << window_->glVersion();
    EXPECT_EQ(window_->size(), glm::ivec2(kWidth, kHeight));
    EXPECT_EQ(window_->drawableSize(), glm::ivec2(kWidth, kHeight));
    EXPECT_FLOAT_EQ(window_->pixelScale(), 1.0f);
    // Compared relatively, because the shared window may already have swapped in other tests.
    const uint64_t swaps = window_->swapCount();
    window_->Swap();
    EXPECT_EQ(window_->swapCount(), swaps + 1);

    AddCamera({0, 0, 0}, {0, 0, 1});
    // A deliberately wrong size, so that the check below passes only if drawing a frame overwrites
    // it.
    Camera::SetScreenSize(1, 1);
    Frames(0);
    EXPECT_EQ(Camera::screenSize(), glm::ivec2(kWidth, kHeight)) << "the renderer sets the screen from the window";

    std::string error;
    WindowOptions bad;
    // A zero width must yield no window and a reason in the error string.
    bad.width = 0;
    EXPECT_EQ(Window::Create(bad, error), nullptr);
    EXPECT_NE(error.find("must be positive"), std::string::npos) << error;
}

TEST_F(RenderGl, LitSceneIsNotBlankAndTheSunSideIsBrighter) {
    Add("Plane", {0, 0, 0}, {60, 1, 60}, {0.45f, 0.62f, 0.38f, 1});
    Add("Box", {0, 1, 0}, {2, 2, 2}, {0.9f, 0.85f, 0.8f, 1});
    Add("Box", {-4, 0.75f, 3}, {1.5f, 1.5f, 1.5f}, {0.8f, 0.3f, 0.25f, 1});
    Add("Cylinder", {3, 1, 4}, {1, 2, 1}, {0.3f, 0.45f, 0.8f, 1});
    // From the +x side and behind, so the box's -z face gets no direct sun.
    AddSun({1, 1.5f, 0.6f});
    // From here both the +x face, which the sun reaches, and the -z face, which it does not, are
    // in view.
    Camera* cam = AddCamera({5, 4, -8}, {0, 1, 0});
    const PixelBuffer p = Frames(3, "lit_scene");

    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    float lo = 255, hi = 0;
    // Every 8th pixel in both directions is enough to find the spread between darkest and
    // brightest.
    for (int y = 0; y < p.height; y += 8)
        for (int x = 0; x < p.width; x += 8) {
            lo = std::min(lo, Luma(p.At(x, y)));
            hi = std::max(hi, Luma(p.At(x, y)));
        }
    EXPECT_GT(hi - lo, 60) << "the picture is nearly uniform";
    // Row 0 is the bottom of the picture, so this is the second row from the top.
    const glm::u8vec4 sky = p.At(kWidth / 2, kHeight - 2);
    EXPECT_GT(sky.b, sky.r) << "the top of the view should be sky";

    // The box is 2 wide and centred on (0, 1, 0), so these two points are the centres of its +x
    // and -z faces.
    const float sunSide = Luma(PixelAt(p, *cam, {1.0f, 1.0f, 0.0f}));
    const float shadeSide = Luma(PixelAt(p, *cam, {0.0f, 1.0f, -1.0f}));
    EXPECT_GT(sunSide, shadeSide + 40) << "sun side " << sunSide << ", shade side " << shadeSide;
}

TEST_F(RenderGl, ShadowsDarkenTheGroundWhereTheShadowFalls) {
    Add("Plane", {0, 0, 0}, {60, 1, 60}, {0.7f, 0.7f, 0.7f, 1});
    Add("Box", {0, 2, 0}, {1, 4, 1}, {0.8f, 0.8f, 0.8f, 1});
    AddSun({1, 1, 0});  // the shadow of the 4 m post reaches 4 m towards -x
    Camera* cam = AddCamera({0, 8, -14}, {-1, 0, 0});
    // The post covers x and z from -0.5 to 0.5 and the sun stands at 45 degrees, so its shadow
    // runs towards -x in a strip of the same width. The first point is in that strip, the second
    // is on the sunward side and clear of it.
    const Vec3 inShadow{-2.5f, 0, 0}, inSun{3, 0, -3};

    const PixelBuffer on = Frames(2, "shadows_on");
    EXPECT_GT(renderer_->stats().shadowDrawCalls, 0);
    // The scene is left as it is; only the quality setting changes between the two pictures, so a
    // difference between them comes from the shadows.
    QualitySettings::Get().shadows = ShadowQuality::Disable;
    const PixelBuffer off = Frames(2, "shadows_off");
    EXPECT_EQ(renderer_->stats().shadowDrawCalls, 0);

    EXPECT_LT(Luma(PixelAt(on, *cam, inShadow)) + 30, Luma(PixelAt(off, *cam, inShadow)));
    // Turning shadows on must leave ground outside them as bright as before.
    EXPECT_NEAR(Luma(PixelAt(on, *cam, inSun)), Luma(PixelAt(off, *cam, inSun)), 4);

    // Across the shadow's side edge: soft shadows blend over a wider band than hard ones,
    // and neither darkens the sunlit ground (acne) or leaves a lit gap at the post's foot.
    auto penumbra = [&](ShadowQuality q, const std::string& name) {
        QualitySettings::Get().shadows = q;
        const PixelBuffer p = Frames(1, name);
        // The strip's edge is at z = 0.5, so z = 0 is its middle and z = 1.5 is well outside. Both
        // references come from the same picture as the samples.
        const float dark = Luma(PixelAt(p, *cam, {-2.5f, 0, 0})), lit = Luma(PixelAt(p, *cam, {-2.5f, 0, 1.5f}));
        EXPECT_NEAR(Luma(PixelAt(p, *cam, inSun)), Luma(PixelAt(off, *cam, inSun)), 4) << name;
        // Only 0.1 from the post's face at x = -0.5, where a shadow pushed too far from its caster
        // would leave light.
        EXPECT_LT(Luma(PixelAt(p, *cam, {-0.6f, 0, 0})), lit - 30) << name << ": shadow from the foot on";
        int between = 0;
        // About 200 samples straddling the edge at z = 0.5. Neighbouring samples may read the same
        // pixel, so the count measures distance on the ground, not distinct pixels.
        for (float z = 0; z < 1; z += 0.005f) {
            const float l = Luma(PixelAt(p, *cam, {-2.5f, 0, z}));
            // Leaves out the outer 15 percent at each end. With dark 60 and lit 160, only values
            // between 75 and 145 count.
            between += l > dark + 0.15f * (lit - dark) && l < lit - 0.15f * (lit - dark);
        }
        return between;
    };
    const int hard = penumbra(ShadowQuality::HardOnly, "shadows_hard");
    const int soft = penumbra(ShadowQuality::Soft, "shadows_soft");
    // The extra 4 keeps the test meaningful when the hard edge has no blend at all. With hard = 3,
    // soft must be at least 11.
    EXPECT_GT(soft, 2 * hard + 4) << "hard " << hard << ", soft " << soft;
}

// The far end of the view fades into the sky just behind it: no edge at the far clip.
TEST_F(RenderGl, HazeFadesIntoTheSkyAtTheFarClip) {
    QualitySettings::Get().shadows = ShadowQuality::Disable;
    RenderSettings* s = AddSettings();
    // The haze has from 10 to the far clip at 100 to build up.
    s->fogStartDistance = 10;
    Camera* cam = AddCamera({0, 2, 0}, {0, 2, 10});
    cam->farClipPlane = 100;
    cam->clearFlags = CameraClearFlags::Skybox;
    // Unlit red, so any colour the haze fails to cover shows up plainly against the sky.
    Add("Box", {-4, 5, 99}, {6, 10, 1}, {1, 0, 0, 1})->unlit = true;  // at the far clip
    Add("Box", {4, 2, 20}, {2, 2, 1}, {1, 0, 0, 1})->unlit = true;    // near
    const PixelBuffer p = Frames(0, "haze");
    // The box's front face is at z = 98.5 and its top at y = 10. The first point lies just in
    // front of the face and below the top, the second at the same depth but above it, so it shows
    // sky.
    const glm::u8vec4 far = PixelAt(p, *cam, {-2, 9.5f, 98.4f}), skyBeside = PixelAt(p, *cam, {-2, 10.5f, 98.4f});
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(far[c], skyBeside[c], 12) << "channel " << c;
    EXPECT_GT(PixelAt(p, *cam, {4, 2, 19.4f}).r, 200) << "a near box keeps its colour";
}

TEST_F(RenderGl, MultisamplingBlendsEdgePixels) {
    // Fog would tint the box and the background, and the count below relies on pure white against
    // pure black.
    AddSettings()->fog = false;
    MeshRenderer* box = Add("Box", {0, 0, 0}, {2, 2, 2}, {1, 1, 1, 1});
    box->unlit = true;
    // Turned about two axes, so its outline crosses the pixel grid at a slant. Edges lying along
    // pixel rows would show little blending either way.
    box->transform().SetEulerAngles({0, 30, 20});
    Camera* cam = AddCamera({0, 0, -6}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};

    auto mixedPixels = [](const PixelBuffer& p) {
        int n = 0;
        // Pixels are four bytes each and the scene is grey, so looking at red alone is enough.
        // White and black fall outside the limits, which leaves only blended pixels.
        for (size_t i = 0; i < p.rgba.size(); i += 4) n += p.rgba[i] > 20 && p.rgba[i] < 235;
        return n;
    };
    QualitySettings::Get().antiAliasing = 0;
    const int hard = mixedPixels(Frames(1, "msaa_off"));
    QualitySettings::Get().antiAliasing = 2;
    const int smooth = mixedPixels(Frames(1, "msaa_on"));
    // Without multisampling a pixel is either box or background; a few strays are tolerated.
    EXPECT_LT(hard, 5);
    EXPECT_GT(smooth, 100);
}

TEST_F(RenderGl, StaticBatchesDrawTheSamePictureInFewCalls) {
    QualitySettings::Get().shadows = ShadowQuality::Disable;
    AddSun({0.3f, 1, -0.5f});
    Camera* cam = AddCamera({12, 14, -14}, {12, 0, 12});
    std::vector<MeshRenderer*> boxes;
    // All within one batch cell.
    for (int i = 0; i < 100; ++i) {
        const Color c = i % 2 ? Color{0.8f, 0.4f, 0.3f, 1} : Color{0.3f, 0.5f, 0.8f, 1};
        // A grid of ten columns and ten rows, 2.5 apart, with heights of 1, 1.5 and 2. Box 57 is
        // in column 7, row 5, so it stands at x = 18.5, z = 13.5 with height 1.
        boxes.push_back(Add("Box", {(i % 10) * 2.5f + 1, 0.5f, (i / 10) * 2.5f + 1}, {1, 1 + (i % 3) * 0.5f, 1}, c));
    }
    // Drawn before any box is static, as the reference for both the picture and the number of
    // calls.
    const PixelBuffer dynamic = Frames(1);
    const int dynamicCalls = renderer_->stats().drawCalls;
    for (MeshRenderer* b : boxes) b->isStatic = true;
    const PixelBuffer batched = Frames(1, "batched");
    EXPECT_EQ(renderer_->stats().staticBatches, 1) << "both colours in one";
    // One call for the batch, with room for one more for the sky.
    EXPECT_LE(renderer_->stats().drawCalls, 2);
    EXPECT_GE(dynamicCalls, 100);

    int differing = 0;
    // Counts channel values, not pixels. The bytes are promoted to int before subtraction, so the
    // difference may be negative and needs abs.
    for (size_t i = 0; i < dynamic.rgba.size(); ++i) differing += std::abs(dynamic.rgba[i] - batched.rgba[i]) > 8;
    EXPECT_LT(differing, 50) << "batching changed the picture";

    // Recolouring one static renderer rebuilds the batches with its new vertex colours.
    const int builds = renderer_->stats().staticBuilds;
    boxes[0]->color = {1, 1, 0, 1};
    // A single frame must be enough for the renderer to notice the colour, which was written
    // straight to the field.
    const PixelBuffer recoloured = Frames(0);
    EXPECT_EQ(renderer_->stats().staticBuilds, builds + 1);
    EXPECT_EQ(renderer_->stats().staticBatches, 1);
    // Box 0 has its centre at (1, 0.5, 1) and its -z face at z = 0.5, so this is (1, 0.7, 0.5), on
    // the face turned to the camera and lit by the sun.
    const glm::u8vec4 c = PixelAt(recoloured, *cam, boxes[0]->transform().position() + Vec3(0, 0.2f, -0.5f));
    EXPECT_GT(c.r, 150);
    EXPECT_GT(c.g, 150);
    EXPECT_LT(c.b, 100);
}

// One renderer, one draw: its colour paints the painted part, the trim keeps its own.
TEST_F(RenderGl, MergedPartsTakeThePaintAndKeepTheTrimInOneDraw) {
    QualitySettings::Get().shadows = ShadowQuality::Disable;
    AddSettings()->fog = false;
    Camera* cam = AddCamera({0, 0, -6}, {0, 0, 0});
    Frames(0);
    // Measured with no objects, so the check below can ask for exactly one more call.
    const int empty = renderer_->stats().drawCalls;  // the sky
    Object* o = world_->CreateObject("Car");
    // Kept inactive while the parts are filled in, so that activation finds the full list instead
    // of an empty one.
    o->SetActive(false);
    auto* r = o->AddComponent<MeshRenderer>();
    r->color = {1, 0, 0, 1};
    r->unlit = true;
    auto* parts = o->AddComponent<MeshParts>();
    parts->parts.resize(2);
    parts->parts[0].position = {-1, 0, 0};
    // This part takes the renderer's red; the other is not marked and must show its own blue.
    parts->parts[0].paint = true;
    parts->parts[1].position = {1, 0, 0};
    parts->parts[1].color = {0, 0, 1, 1};
    o->SetActive(true);
    const PixelBuffer p = Frames(0, "merged_parts");
    EXPECT_EQ(renderer_->stats().drawCalls, empty + 1);
    // Both points are on the side of their part that faces the camera.
    const glm::u8vec4 paint = PixelAt(p, *cam, {-1, 0, -0.5f});
    const glm::u8vec4 trim = PixelAt(p, *cam, {1, 0, -0.5f});
    EXPECT_GT(paint.r, 200);
    EXPECT_LT(paint.b, 40);
    EXPECT_LT(trim.r, 40);
    EXPECT_GT(trim.b, 200);
}

// A tree between the camera and what it follows is dithered away around the line of
// sight (static or not), a wall marked otherwise is not, and nothing fades when the camera
// follows nothing.
TEST_F(RenderGl, SeeThroughRenderersFadeBetweenTheCameraAndItsTarget) {
    QualitySettings::Get().shadows = ShadowQuality::Disable;
    AddSettings()->fog = false;
    Camera* cam = AddCamera({0, 1, -10}, {0, 1, 0});
    Add("Box", {0, 1, 0}, {3, 1, 1}, {1, 0, 0, 1})->unlit = true;                      // the truck
    MeshRenderer* tree = Add("Box", {-1, 1, -5}, {1.5f, 3, 1}, {0, 1, 0, 1}, true);    // static
    MeshRenderer* post = Add("Box", {0.4f, 1, -5}, {0.4f, 3, 1}, {0, 1, 0, 1});        // on its own
    MeshRenderer* wall = Add("Box", {0, 1, 3}, {8, 4, 1}, {0, 0, 1, 1});              // behind the truck
    for (MeshRenderer* r : {tree, post, wall}) r->unlit = true;
    tree->seeThrough = post->seeThrough = true;
    // Share of red pixels in an 8 by 8 square around a point. A dithered object loses some pixels
    // whole, so one pixel could mislead. More than 0.9 means at least 58 of the 64.
    auto redShare = [&](const PixelBuffer& p, const Vec3& at) {
        const Vec3 c = cam->WorldToScreenPoint(at);
        int red = 0, all = 0;
        for (int y = -4; y < 4; ++y)
            for (int x = -4; x < 4; ++x, ++all) red += p.At(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y).r > 200;
        return static_cast<float>(red) / static_cast<float>(all);
    };
    // Seen from (0, 1, -10), the line to the first point passes z = -5 at about x = -0.53, inside
    // the tree, which spans -1.75 to -0.25. The line to the second passes there at about 0.32,
    // inside the post, which spans 0.2 to 0.6.
    const Vec3 behindTree{-1, 1, -0.5f}, behindPost{0.6f, 1, -0.5f};  // on the truck's face
    const PixelBuffer hidden = Frames(0);
    // The tree and post are already marked, but the camera has no target yet, so they must still
    // cover the truck.
    EXPECT_EQ(redShare(hidden, behindTree), 0);
    EXPECT_EQ(redShare(hidden, behindPost), 0);

    cam->seeThroughTarget = {0, 1, 0};
    cam->seeThroughRadius = 2;
    const PixelBuffer seen = Frames(0, "see_through");
    EXPECT_GT(redShare(seen, behindTree), 0.9f);
    EXPECT_GT(redShare(seen, behindPost), 0.9f);
    // On the wall's near face. The line of sight passes the truck at about x = 1.9, beyond its
    // side at 1.5, so the wall is what shows.
    const glm::u8vec4 far = PixelAt(seen, *cam, {2.5f, 2, 2.5f});
    EXPECT_GT(far.b, 200) << "what stands behind the target stays";
    // The unmarked wall, shrunk to a small block, now stands on the line of sight itself, where
    // the tree and post were allowed to fade.
    wall->transform().SetPosition({0, 1, -5});
    wall->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(redShare(Frames(0), {0, 1, -0.5f}), 0) << "only what is marked fades";
}

TEST_F(RenderGl, ProjectedPointsLandOnWhatIsDrawn) {
    AddSettings()->fog = false;
    Camera* cam = AddCamera({2, 3, -9}, {0, 0, 4});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    cam->fieldOfView = 50;
    // The first point is the one the camera looks at, in the middle of the picture. The others lie
    // off the axis and at different depths, where a mismatch in field of view or aspect would
    // show.
    const Vec3 points[] = {{0, 0, 4}, {-5, 2, 6}, {4, -1, 1}, {1, 4, 10}};
    for (const Vec3& at : points) Add("Sphere", at, Vec3(0.4f), {1, 0, 0, 1})->unlit = true;
    const PixelBuffer p = Frames(0, "projected");
    for (const Vec3& at : points) {
        // The spheres are small and the background is black, so a projection that is off by more
        // than a little reads a red value of 0.
        const glm::u8vec4 c = PixelAt(p, *cam, at);
        EXPECT_GT(c.r, 200) << at.x << " " << at.y << " " << at.z;
    }
}

TEST_F(RenderGl, ScreenshotWritesThePictureAsPng) {
    Add("Box", {0, 0, 0}, Vec3(2), {0.9f, 0.2f, 0.2f, 1});
    AddSun({1, 2, -1});
    Camera* cam = AddCamera({0, 2, -6}, {0, 0, 0});
    const PixelBuffer p = Frames(1);
    window_->Swap();  // the shot must draw the frame again
    const std::string path = OutputPath("screenshot");
    // A file left by an earlier run would otherwise let the test pass without a write.
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer_->Screenshot(path));

    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels fixes the size of a pixel at 4 bytes, whatever the file stores.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    const Vec3 s = cam->WorldToScreenPoint({0, 0, 0});
    // PNG rows run from the top and screen rows from the bottom. In a picture 100 high, screen row
    // 30 is file row 69.
    const int x = static_cast<int>(s.x), yFromTop = kHeight - 1 - static_cast<int>(s.y);
    const unsigned char* px = data + (static_cast<size_t>(yFromTop) * w + x) * 4;
    const glm::u8vec4 expected = p.At(x, static_cast<int>(s.y));
    EXPECT_NEAR(px[0], expected.r, 3);
    EXPECT_NEAR(px[1], expected.g, 3);
    EXPECT_NEAR(px[2], expected.b, 3);
    // The pixels belong to stb and must be released through it.
    stbi_image_free(data);

    // A path in a folder that does not exist must be reported by the return value.
    EXPECT_FALSE(renderer_->Screenshot("/nonexistent-dir/shot.png"));
}

TEST_F(RenderGl, CameraDrawsIntoANamedRenderTexture) {
    // The slight offset in z keeps the view off the exact vertical, where a look-at has no defined
    // roll.
    Camera* map = AddCamera({0, 50, 0}, {0, 0, 0.01f});
    map->orthographic = true;
    map->orthographicSize = 20;
    map->targetTexture = "MapTexture";
    map->targetTextureSize = {128, 96};
    map->clearFlags = CameraClearFlags::SolidColor;
    map->backgroundColor = {0, 0, 1, 1};
    Add("Box", {0, 0, 0}, {10, 1, 10}, {1, 0, 0, 1})->unlit = true;
    Frames(0);

    // The texture is found by the name set on the camera and must have the size asked for, not
    // that of the window.
    const RenderTextureInfo info = renderer_->renderTexture("MapTexture");
    EXPECT_NE(info.texture, 0u);
    EXPECT_EQ(info.width, 128);
    EXPECT_EQ(info.height, 96);
    PixelBuffer p;
    ASSERT_TRUE(renderer_->ReadRenderTexture("MapTexture", p));
    p.WritePng(OutputPath("render_texture"));
    // Half of 128 by 96, so the centre of the texture.
    EXPECT_GT(p.At(64, 48).r, 200);  // the box in the middle
    EXPECT_GT(p.At(2, 2).b, 200);    // the background at the edge
    EXPECT_FALSE(renderer_->ReadRenderTexture("NoSuchTexture", p));
}

TEST_F(RenderGl, ParticlesAndHalosGlowAndLeaveWithTheirObject) {
    AddSettings()->fog = false;
    Camera* cam = AddCamera({0, 0, -8}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    Object* fx = world_->CreateObject("Sparks");
    fx->transform().SetPosition({-2, 0, 0});
    auto* e = fx->AddComponent<ParticleEmitter>();
    e->burst = 60;
    // No steady stream, so the 60 particles of the burst are all there can be and the count below
    // can be exact.
    e->rate = 0;
    e->speed = 1;
    e->spread = 180;
    e->additive = true;
    e->color = {1, 0.8f, 0.3f, 1};
    e->endColor = {1, 0.3f, 0.1f, 0.5f};
    e->Play();  // again, now that the burst is set
    Object* lamp = world_->CreateObject("Lamp");
    lamp->transform().SetPosition({2, 0, 0});
    lamp->AddComponent<Halo>()->size = 2;

    // Counts bright pixels in the columns from x0 up to but not including x1. The two effects sit
    // 2 to either side of the view's centre, so each half of the picture holds one of them.
    auto brightPixels = [](const PixelBuffer& p, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = x0; x < x1; ++x) n += Luma(p.At(x, y)) > 60;
        return n;
    };
    // Three steps are only 0.05 seconds, so at speed 1 the sparks are still close to their
    // emitter.
    const PixelBuffer lit = Frames(2, "particles");
    EXPECT_EQ(renderer_->stats().particles, 60);
    EXPECT_GT(brightPixels(lit, 0, kWidth / 2), 200);
    EXPECT_GT(brightPixels(lit, kWidth / 2, kWidth), 200);

    // One effect goes through its object and the other through its component, so both ways of
    // leaving are covered.
    fx->SetActive(false);
    lamp->GetComponent<Halo>()->SetEnabled(false);
    const PixelBuffer dark = Frames(0);
    EXPECT_EQ(renderer_->stats().particles, 0);
    // The background is black, so anything still drawn would be counted.
    EXPECT_EQ(brightPixels(dark, 0, kWidth), 0);
}

TEST_F(RenderGl, PostProcessingVignetteDarkensCornersUntilSwitchedOff) {
    Camera* cam = AddCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    // A flat grey view has the same brightness everywhere, so any difference between corner and
    // centre comes from the volume.
    cam->backgroundColor = {0.6f, 0.6f, 0.6f, 1};
    auto* volume = world_->CreateObject("Post")->AddComponent<PostProcessVolume>();
    volume->vignette = 1;
    volume->contrast = 1;
    volume->saturation = 1;
    const PixelBuffer graded = Frames(0, "post");
    EXPECT_LT(Luma(graded.At(1, 1)) + 40, Luma(graded.At(kWidth / 2, kHeight / 2)));

    volume->SetEnabled(false);
    const PixelBuffer plain = Frames(0);
    // With the volume disabled the grey must be even again, within rounding.
    EXPECT_NEAR(Luma(plain.At(1, 1)), Luma(plain.At(kWidth / 2, kHeight / 2)), 2);
}

}  // namespace
