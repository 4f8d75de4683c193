// Camera projection without any graphics: the same numbers the GPU gets.
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ShadowMap.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {

// Gives each test a world with one untagged camera at its default pose, which is the origin
// looking along +z.
class CameraTest : public ::testing::Test {
protected:
    // The screen size and the quality settings are shared by the whole process, so both are set
    // again here; otherwise a test that changes them would alter the numbers of the next one.
    void SetUp() override {
        Camera::SetScreenSize(1280, 720);
        QualitySettings::Get() = QualitySettings{};
        cam = world.CreateObject("Main Camera")->AddComponent<Camera>();
    }
    void Place(const Vec3& pos, const Vec3& euler) {
        cam->transform().SetPosition(pos);
        cam->transform().SetEulerAngles(euler);
    }

    World world;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, PerspectivePointsLandWhereTheyAreSeen) {
    cam->fieldOfView = 60;
    // The field of view is the full vertical angle, so half of it gives the upper edge: tan 30
    // times 10 is about 5.77. The aspect ratio widens that to about 10.26 for the right edge.
    const float top = std::tan(30 * math::kDeg2Rad) * 10;  // the view's upper edge at 10 m
    const float right = top * 1280.0f / 720.0f;
    struct Case {
        const char* what;
        Vec3 world;
        Vec3 screen;
    };
    // Screen points count pixels from the lower left corner with y up, and z is the distance ahead
    // of the camera. In the last case the same 10.26 at twice the distance covers half of the 640
    // pixels from centre to edge, so x is 640 + 320 = 960.
    const Case cases[] = {
        {"centre of view", {0, 0, 10}, {640, 360, 10}},
        {"upper edge", {0, top, 10}, {640, 720, 10}},
        {"right edge", {right, 0, 10}, {1280, 360, 10}},
        {"lower left corner", {-right, -top, 10}, {0, 0, 10}},
        {"twice as far, half as far out", {right, 0, 20}, {960, 360, 20}},
    };
    for (const Case& c : cases) {
        const Vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.what;
        EXPECT_NEAR(s.y, c.screen.y, 0.05f) << c.what;
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f) << c.what;
    }
    EXPECT_NEAR(cam->WorldToScreenPoint({3, 1, -5}).z, -5, 1e-4f) << "behind the camera";
}

TEST_F(CameraTest, TurnedCameraKeepsRightOnTheRight) {
    // Heading 90 looks along +x; its right is then -z (left-handed, y up).
    Place({0, 0, 0}, {0, 90, 0});
    EXPECT_NEAR(cam->WorldToScreenPoint({10, 0, 0}).x, 640, 0.05f);
    // The sign is what matters here: a swapped axis would put the point left of 640. The margin of
    // 60 pixels keeps rounding from passing the test by chance.
    EXPECT_GT(cam->WorldToScreenPoint({10, 0, -3}).x, 700);
    EXPECT_LT(cam->WorldToScreenPoint({10, 0, 3}).x, 580);
    // Pitched down 30 degrees: a point below the horizon ahead comes to the centre.
    Place({0, 10, 0}, {30, 0, 0});
    // 20 ahead and 30 degrees down is a drop of about 11.55, so the point lies at y = -1.55.
    const Vec3 ahead{0, 10 - std::tan(30 * math::kDeg2Rad) * 20, 20};
    EXPECT_NEAR(cam->WorldToScreenPoint(ahead).x, 640, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint(ahead).y, 360, 0.05f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    cam->orthographic = true;
    cam->orthographicSize = 5;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 20}).y, 720, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint({5 * 1280.0f / 720.0f, 0, 3}).x, 1280, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 20}).z, 20, 1e-4f);
    // With size 5 a height of 5 reaches the top edge, 360 + 360 = 720. With size 10 it gets half
    // as far, 360 + 180 = 540.
    cam->orthographicSize = 10;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 20}).y, 540, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 80}).y, 540, 0.05f) << "no perspective";
}

TEST_F(CameraTest, ViewportRectPlacesTheViewInTheScreen) {
    // The right half of the screen starts at pixel 640 and is 640 wide, so its centre is 640 + 320
    // = 960. The aspect ratio follows the rect, not the screen.
    cam->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_FLOAT_EQ(cam->aspect(), 640.0f / 720.0f);
    const Vec3 s = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(s.x, 960, 0.05f);
    EXPECT_NEAR(s.y, 360, 0.05f);
    cam->targetTexture = "Minimap";
    cam->targetTextureSize = {256, 256};
    cam->rect = {0, 0, 1, 1};
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 10}).x, 128, 0.05f) << "a render texture has its own size";
}

TEST_F(CameraTest, ARenderTextureCanTakeTheScreensShape) {
    cam->targetTexture = "Map";
    cam->targetTextureSize = {512, 720};
    cam->targetTextureMatchesScreen = true;
    struct Case {
        glm::ivec2 screen, texture;
    };
    // The height comes from the texture size and the width from the screen's shape, so the 512 set
    // above plays no part. For 2560x1080 that is 720 * 2560 / 1080 = 1706.7, rounded to 1707. A
    // 360 high screen lowers the height to 360.
    for (const Case& c : {Case{{2400, 1080}, {1600, 720}}, Case{{1024, 768}, {960, 720}}, Case{{2560, 1080}, {1707, 720}},
                          Case{{640, 360}, {640, 360}} /* never above the screen's own height */}) {
        Camera::SetScreenSize(c.screen.x, c.screen.y);
        EXPECT_EQ(cam->targetSize(), c.texture) << c.screen.x << "x" << c.screen.y;
    }
    Camera::SetScreenSize(1280, 720);
}

TEST_F(CameraTest, ScreenPointsGoBackToTheWorld) {
    const Vec3 points[] = {{0, 0, 10}, {3, -2, 7}, {-20, 5, 60}, {1, 1, 0.5f}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        Place({4, 6, -3}, {20, -35, 5});
        for (const Vec3& p : points) {
            // The points are given along the camera's own axes, so with z positive they stay in
            // front of it however it is turned.
            const Vec3 world = p.x * cam->transform().right() + p.y * cam->transform().up() +
                               p.z * cam->transform().forward() + cam->transform().position();
            const Vec3 s = cam->WorldToScreenPoint(world);
            const render::Ray ray = cam->ScreenPointToRay(Vec2(s));
            const Vec3 toPoint = world - ray.origin;
            // Taking away the part of toPoint that runs along the ray leaves the distance from the
            // point to the ray. This needs a unit direction, and works wherever on the ray the
            // origin lies.
            EXPECT_NEAR(glm::length(toPoint - ray.direction * glm::dot(toPoint, ray.direction)), 0, 2e-3f)
                << (ortho ? "ortho " : "perspective ") << p.x << "," << p.y << "," << p.z;
            EXPECT_NEAR(glm::distance(cam->ScreenToWorldPoint(s), world), 0, 2e-3f);
        }
    }
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    Camera* other = world.CreateObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam) << "first enabled";
    other->object()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), other);
    other->SetEnabled(false);
    EXPECT_EQ(Camera::main(), cam);
    // The other camera is disabled already, so this removes the last candidate and main() must
    // give null, not a camera that is switched off.
    cam->object()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, QualityFarClipOverridesOnlyTheMainCamera) {
    cam->object()->SetTag("MainCamera");
    Camera* map = world.CreateObject("Map")->AddComponent<Camera>();
    map->farClipPlane = 2000;
    // With default settings there is no override and the camera's own 1000 counts.
    EXPECT_FLOAT_EQ(cam->effectiveFarClipPlane(), 1000);
    QualitySettings::Get().farClipPlane = 250;
    EXPECT_FLOAT_EQ(cam->effectiveFarClipPlane(), 250);
    EXPECT_FLOAT_EQ(map->effectiveFarClipPlane(), 2000);
}

TEST_F(CameraTest, FrustumCullsBoxesOutsideTheView) {
    cam->farClipPlane = 100;
    // Projection times view takes world positions to clip space, so the boxes below are given in
    // world coordinates.
    const render::Frustum f(cam->projectionMatrix() * cam->viewMatrix());
    auto box = [](Vec3 c) { return render::Aabb{c - Vec3(1), c + Vec3(1)}; };
    EXPECT_TRUE(f.Intersects(box({0, 0, 10})));
    EXPECT_TRUE(f.Intersects(box({0, 0, 0}))) << "around the camera";
    EXPECT_FALSE(f.Intersects(box({0, 0, -10}))) << "behind";
    EXPECT_FALSE(f.Intersects(box({40, 0, 10}))) << "beside";
    EXPECT_FALSE(f.Intersects(box({0, 0, 150}))) << "beyond the far plane";
}

TEST_F(CameraTest, ShadowViewHoldsTheWholeShadowedView) {
    Place({10, 3, -20}, {15, 40, 0});
    // Straight down is the awkward direction: it is parallel to the world's up axis, so a light
    // view built from that axis alone would have no sideways direction.
    for (const Vec3 sun : {Vec3(-0.4f, -1, 0.3f), Vec3(0, -1, 0), Vec3(1, -0.2f, 0)}) {
        const render::ShadowView v = render::FitShadowView(*cam, sun, 60, 2048);
        EXPECT_GT(v.texelSize, 0);
        for (const Vec3& c : render::ViewCorners(*cam, 60)) {
            const Vec4 clip = v.viewProj * Vec4(c, 1);
            // After the division by w, a point inside the view has x, y and z between -1 and 1.
            // There is no tolerance, so the fit may not cut off even a corner of the 60 deep view.
            for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(clip[i] / clip.w), 1.0f) << "axis " << i;
        }
    }
}

}  // namespace
