/*
 * Steps a small world frame by frame and checks where the camera ends up in the truck's chase,
 * orbit, seat and bumper views. Tests set the truck's velocity or send touches to the pad, let the
 * easing settle, and read back the camera's transform and lens. The chase and orbit behaviours sit
 * on the same camera object, so a test that turns the orbit on by hand turns the chase off first.
 * The wall and tree tests create their own PhysicsWorld; elsewhere a velocity is just a number for
 * the camera to read.
 */
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/services/Device.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/ui/TouchPad.h"
#include "game/truck/CameraModeSwitch.h"
#include "game/truck/CameraOrbit.h"
#include "game/truck/ChaseCamera.h"
#include "game/truck/FreeOrbitCamera.h"
#include "game/truck/MobileControlsBinder.h"
#include "game/truck/PlayerCar.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Signed angle in (-180, 180], for comparing Euler readings.
float Signed(float degrees) { return math::SignedAngle180(degrees); }

// A truck at the origin heading +z (with its driver, two camera mounts and a body whose
// velocity the test sets; nothing steps physics) and the main camera with both behaviours.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        // The switch exists before the truck, which hands it the mounts when created.
        views = world.CreateObject("Cameras")->AddComponent<CameraModeSwitch>();
        truck = world.CreateObject("Truck");
        truck->SetActive(false);  // as a template copy: fields first, then creation
        body = truck->AddComponent<RigidBody>();
        body->SetUseGravity(false);
        driver = world.CreateObject("Driver", truck);
        Object* seat = world.CreateObject("RulCam", truck);
        seat->transform().SetLocalPosition(Vec3(-0.4f, 1.6f, 0.5f));
        Object* bumper = world.CreateObject("BumperCam", truck);
        bumper->transform().SetLocalPosition(Vec3(0, 0.5f, 2.6f));
        PlayerCar* car = truck->AddComponent<PlayerCar>();
        car->manModel = driver;
        car->rulCamPosition = seat;
        car->bumperCamera = bumper;
        truck->SetActive(true);

        Object* controls = world.CreateObject("Controls");
        pad = world.CreateObject("MyTouchPad", controls);
        touchPad = pad->AddComponent<TouchPad>();
        controls->AddComponent<MobileControlsBinder>()->touchPad = pad;

        camera = world.CreateObject("Main Camera");
        camera->transform().SetPosition(Vec3(0, 5, -10));
        cam = camera->AddComponent<Camera>();
        chase = camera->AddComponent<ChaseCamera>();
        orbit = camera->AddComponent<FreeOrbitCamera>();
        // Leaves the chase as the one active behaviour, which matches view 0, so the first
        // ChangeState leads to view 1.
        orbit->SetEnabled(false);
    }
    void Run(float seconds) {
        // The frame count is cut down to a whole number, so a run can stop up to a frame short of
        // the time asked for. The tests rely on settled values with tolerances, not on exact
        // times.
        for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) world.Step(kFrame);
    }
    // The camera's offset from the pivot (the truck's origin) in the horizontal plane.
    Vec3 Offset() const { return camera->transform().position() - truck->transform().position(); }

    // ScopedServices takes the addresses of prefs and device, so they are declared before it. The
    // world comes after all three and is destroyed first, while the services are still in place.
    PrefsStore prefs;
    Device device;
    ScopedServices services{&prefs, &device, nullptr};
    World world;
    Object* truck = nullptr;
    RigidBody* body = nullptr;
    Object* driver = nullptr;
    Object* pad = nullptr;
    TouchPad* touchPad = nullptr;
    Object* camera = nullptr;
    Camera* cam = nullptr;
    ChaseCamera* chase = nullptr;
    FreeOrbitCamera* orbit = nullptr;
    CameraModeSwitch* views = nullptr;
};

TEST_F(CameraTest, TheButtonCyclesChaseOrbitSeatBumperAndBack) {
    // After one frame the switch holds the camera, the orbit and the seat mount, none of which the
    // fixture assigns to it.
    world.Step(kFrame);
    ASSERT_EQ(views->mainCameraTransform.get(), camera);
    ASSERT_EQ(views->orbitCamera.get(), orbit);
    ASSERT_EQ(views->rulCameraTransform.get(), truck->FindChild("RulCam"));

    // The seat's own lens: drawn from close (the roof is near the eyes), given back after.
    const float nearPlane = cam->nearClipPlane;
    // Each row is the state after one more ChangeState call, so the rows depend on their order:
    // from view 0 through 1, 2 and 3 back to 0. Row 3 expects the ordinary near plane again, which
    // shows that leaving the seat undoes its lens. The pad is shown just in the two views without
    // a mount.
    const struct {
        int32_t view;
        bool chaseOn, orbitOn, padShown;
        const char* mount;  // null: a root
        bool driverShown;
        float nearPlane;
    } steps[] = {
        {1, false, true, true, nullptr, true, nearPlane},
        {2, false, false, false, "RulCam", false, CameraModeSwitch::kSeatNearPlane},
        {3, false, false, false, "BumperCam", false, nearPlane},
        {0, true, false, true, nullptr, true, nearPlane},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.view);
        // Taken before the switch, because dropping the bumper mount has to keep the camera's
        // world position; the chase then eases it back from there.
        const Vec3 before = camera->transform().position();
        views->ChangeState();
        EXPECT_EQ(views->cState, s.view);
        EXPECT_EQ(cam->nearClipPlane, s.nearPlane);
        if (s.view == CameraModeSwitch::kDriverSeat) {
            EXPECT_EQ(cam->fieldOfView, CameraModeSwitch::kSeatFieldOfView);
        }
        EXPECT_EQ(chase->enabled(), s.chaseOn);
        EXPECT_EQ(orbit->enabled(), s.orbitOn);
        EXPECT_EQ(pad->activeSelf(), s.padShown);
        EXPECT_EQ(driver->activeSelf(), s.driverShown);
        if (s.mount) {
            ASSERT_EQ(camera->parent(), truck->FindChild(s.mount));
            EXPECT_EQ(camera->transform().localPosition(), Vec3(0));
            EXPECT_LT(math::Angle(camera->transform().forward(), truck->transform().forward()), 1e-3f);
        } else {
            EXPECT_EQ(camera->parent(), nullptr);
            EXPECT_LT(glm::distance(camera->transform().position(), before), 1e-4f);  // unparented where it was
        }
    }
    // Back in the chase view, the camera is pulled in behind the truck again.
    Run(5);
    EXPECT_NEAR(Offset().z, -chase->distance, 0.05f);
}

TEST_F(CameraTest, AtStandstillTheChaseSitsOneMetreLowerWithTheNarrowestView) {
    Run(6);
    // The chase makes this object itself and hangs it under the truck, as the fixture creates no
    // such child.
    ASSERT_TRUE(chase->cameraTarget);
    EXPECT_EQ(chase->cameraTarget->parent(), truck);
    EXPECT_NEAR(Offset().z, -8.17f, 1e-2f);
    EXPECT_NEAR(Offset().x, 0, 1e-3f);
    EXPECT_NEAR(Offset().y, 4.14f - 1, 1e-2f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
    // Looking at the point 0.75 above the pivot.
    const Vec3 aim = glm::normalize(Vec3(0, 0.75f, 0) - camera->transform().position());
    EXPECT_LT(math::Angle(camera->transform().forward(), aim), 0.05f);

    // The speed value is three times the speed in m/s, so 50 gives 150. The offset's height goes
    // from 4.14 - 1 = 3.14 at rest to the full 4.14.
    body->SetVelocity(Vec3(0, 0, 50));  // speed value 150: full height and the widest view
    Run(6);
    EXPECT_NEAR(Offset().y, 4.14f, 1e-2f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70);
}

TEST_F(CameraTest, TheChaseStartsSettledBehindTheTruckWhereverItFaces) {
    truck->transform().SetEulerAngles(Vec3(0, 90, 0));
    // A single step is enough here: the first frame places the camera without easing. At yaw 90
    // the truck faces +x, so behind it is -x.
    world.Step(kFrame);
    EXPECT_NEAR(Offset().x, -8.17f, 1e-2f);
    EXPECT_NEAR(Offset().z, 0, 1e-2f);
    EXPECT_NEAR(Offset().y, 4.14f - 1, 1e-2f);
}

TEST_F(CameraTest, ASidewaysSlideRollsTheChaseByAtMostTenDegrees) {
    body->SetVelocity(Vec3(60, 0, 0));
    Run(5);
    // The roll runs against the sideways velocity and has a tighter limit than tiltAngle: at 60
    // m/s tiltAngle is about -35 while the roll stops at -10. At -4 m/s the roll is 4, inside the
    // limit.
    EXPECT_NEAR(chase->tiltAngle, -35, 0.1f);
    EXPECT_NEAR(Signed(camera->transform().eulerAngles().z), -10, 1e-2f);
    body->SetVelocity(Vec3(-4, 0, 0));
    Run(5);
    EXPECT_NEAR(Signed(camera->transform().eulerAngles().z), 4, 0.05f);
}

TEST_F(CameraTest, ReversingSwingsTheChaseRoundOnlyWhenItMayLookBack) {
    body->SetVelocity(Vec3(0, 0, -5));
    Run(6);
    EXPECT_NEAR(Offset().z, -8.17f, 1e-2f) << "f set: stays behind";

    // Up to here f had its starting value, which kept the camera behind the truck even in reverse.
    chase->f = false;
    Run(8);
    EXPECT_NEAR(Offset().z, 8.17f, 0.05f) << "f cleared: in front, facing the truck's front";
    // Reversing at 5 m/s is a speed value of 15, so the rate is 15 / 40 * 3 = 1.125. The min holds
    // it at 3 from a speed value of 40 upwards, about 13.3 m/s.
    EXPECT_NEAR(chase->rotationDamping, std::min(15.0f / 40, 1.0f) * 3, 1e-4f);

    // Creeping at under 1/3 m/s either way keeps the last rate and the last wanted yaw.
    body->SetVelocity(Vec3(0, 0, 0.3f));
    // At 0.3 m/s the speed value is 0.9, below 1, so the rate stays at 1.125. Worked out afresh it
    // would be 0.0675, far too slow for the half turn expected within the next 8 seconds.
    const float rate = chase->rotationDamping;
    Run(8);
    EXPECT_FLOAT_EQ(chase->rotationDamping, rate);
    EXPECT_NEAR(Offset().z, -8.17f, 0.05f) << "without reversing the wanted yaw is the truck's again";
}

TEST_F(CameraTest, ALookAroundLastsWhileTheFingerIsDown) {
    world.Step(kFrame);
    ASSERT_TRUE(touchPad->TouchDown(Vec2(100, 100)));
    // The touch reaches the chase straight away, with no frame stepped in between; the release
    // below is checked the same way.
    EXPECT_TRUE(chase->startRotate);
    for (int i = 0; i < 120; ++i) {
        // The i + 1 makes the first move already differ from the touch-down point, so all 120
        // frames carry the same drag.
        touchPad->TouchMove(Vec2(100 + 10 * (i + 1), 100));  // 1 axis unit a frame
        world.Step(kFrame);
    }
    // One axis unit turns the view by 25 degrees a second, so 120 frames, or 2 s, give 50. The
    // target's own yaw eases towards that value, so the next check asks for no more than 20.
    EXPECT_NEAR(chase->cRotation, 25 * 120 * kFrame, 0.1f);
    EXPECT_GT(Signed(chase->cameraTarget->transform().localEulerAngles().y), 20);
    touchPad->TouchUp();
    EXPECT_FALSE(chase->startRotate);
    EXPECT_EQ(chase->cRotation, 0);
    // cRotation drops to 0 at the release, but the target's yaw needs this time to ease back.
    Run(4);
    EXPECT_NEAR(Signed(chase->cameraTarget->transform().localEulerAngles().y), 0, 0.1f);
}

// Reversing into a wall: the chase camera comes in front of it smoothly, never ends
// inside it, and backs out again once clear. Reversing into trees and posts (the
// see-through layer): it keeps its distance, passing through them, and has the renderer
// see through what stands between it and the truck, instead of pressing onto the roof.
TEST_F(CameraTest, TheChaseNeverEndsInsideAWallAndSeesThroughTrees) {
    // With physics attached to the world, stepping it now moves the truck's body at the velocity
    // set on it.
    PhysicsWorld physics(world);
    // In 180 frames at 3 m/s the truck backs from z 0 to about -9, so a camera 8.17 behind it
    // would go from -8.17 to -17.17. The wall's near face is at -13.5 and the trees fill -13.5 to
    // -10.5, so the camera meets either one on the way.
    const struct {
        const char* what;
        Vec3 centre, size;
        int layer;
        bool pullsIn;
    } cases[] = {
        {"a wall", {0, 3, -14}, {20, 6, 1}, 0, true},
        {"trees", {0, 3, -12}, {20, 6, 3}, kSeeThroughLayer, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same place, with the camera settled before the obstacle
        // exists; otherwise the easing left from the last case would count towards biggestStep.
        truck->transform().SetPosition(Vec3(0));
        body->SetVelocity(Vec3(0));
        Run(3);
        Object* o = world.CreateObject(c.what);
        o->transform().SetPosition(c.centre);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(c.size);
        box->SetLayer(c.layer);
        // Inside means within the near plane's reach of the box.
        const Vec3 lo = c.centre - c.size * 0.5f - Vec3(0.3f), hi = c.centre + c.size * 0.5f + Vec3(0.3f);
        body->SetVelocity(Vec3(0, 0, -3));
        Vec3 last = camera->transform().position();
        // The 100 is larger than any distance expected here, so the first frame replaces it.
        float biggestStep = 0, nearest = 100;
        bool wasInside = false;
        for (int i = 0; i < 180; ++i) {
            world.Step(kFrame);
            const Vec3 p = camera->transform().position();
            // Being inside takes all three axes at once, and one such frame is enough to set the
            // flag for the whole run.
            wasInside |= glm::all(glm::greaterThan(p, lo)) && glm::all(glm::lessThan(p, hi));
            biggestStep = std::max(biggestStep, glm::distance(p, last));
            nearest = std::min(nearest, -Offset().z);
            last = p;
        }
        // The truck covers 0.05 m a frame, so the camera may move at up to five times that while
        // it pulls in, but may not snap.
        EXPECT_LT(biggestStep, 0.25f) << "no jumps";
        const Vec3 aim = truck->transform().position() + Vec3(0, 0.75f, 0);
        EXPECT_LT(math::Angle(camera->transform().forward(), glm::normalize(aim - camera->transform().position())), 0.1f)
            << "still looking at the truck";
        EXPECT_LT(glm::distance(cam->seeThroughTarget, aim), 1e-3f);
        EXPECT_GT(cam->seeThroughRadius, 1);
        if (c.pullsIn) {
            EXPECT_FALSE(wasInside);
            EXPECT_LT(nearest, 8.17f - 1) << "pulled in towards the truck";
        } else {
            EXPECT_TRUE(wasInside) << "passes through";
            EXPECT_NEAR(nearest, 8.17f, 0.05f) << "kept its distance";
        }

        // Four seconds at 6 m/s carry the truck about 24 m forward, well clear of the box; the
        // stop afterwards gives the camera time to return to its full distance.
        body->SetVelocity(Vec3(0, 0, 6));
        Run(4);
        body->SetVelocity(Vec3(0));
        Run(3);
        EXPECT_NEAR(Offset().z, -8.17f, 0.05f) << "back at the full distance once clear";
        world.Destroy(o);
        // Destruction can stay pending after the call, so a frame is stepped before the next case
        // is set up.
        world.Step(kFrame);
    }
    chase->SetEnabled(false);  // as in the cab view
    // No frame runs after the disabling, so the chase has to clear the radius as it is switched
    // off. A value left behind would keep the renderer seeing through things in a view that has no
    // use for it.
    EXPECT_EQ(cam->seeThroughRadius, 0);
}

TEST_F(CameraTest, TheOrbitComesInFrontOfAWallBehindIt) {
    PhysicsWorld physics(world);
    Object* wall = world.CreateObject("Wall");
    wall->transform().SetPosition(Vec3(0, 3, -6));
    wall->AddComponent<BoxCollider>()->SetSize(Vec3(20, 6, 1));
    chase->SetEnabled(false);
    orbit->SetEnabled(true);
    // The orbit takes its starting angles from the camera, so they are set before the first step.
    // At pitch 20 and distance 10 the free position would be z = -10 * cos 20, about -9.4, which
    // is beyond the wall's face at -5.5.
    camera->transform().SetEulerAngles(Vec3(20, 0, 0));  // looking along +z from behind
    Run(1);
    EXPECT_LT(camera->transform().position().z, -1);
    EXPECT_GT(camera->transform().position().z, -5.5f + 0.3f) << "in front of the wall's face";
    EXPECT_NEAR(Signed(camera->transform().eulerAngles().x), 20, 1e-2f) << "the orbit's own angles";
    // x is the orbit's yaw: half a turn puts the camera on the +z side, where nothing blocks it
    // and the distance can ease back to 10.
    orbit->x = 180;  // round to the open side
    Run(3);
    EXPECT_NEAR(glm::distance(camera->transform().position(), truck->transform().position()), 10, 0.05f);
}

TEST(OrbitAngleTest, ClampAngleUnwrapsOneTurnThenClamps) {
    // With limits 15 and 80, -370 gains a turn to become -10 and is raised to 15, and 400 loses
    // one to become 40. 90 needs no unwrapping and is cut to 80. Both classes have their own
    // ClampAngle, so each row is put to both.
    const struct {
        float angle, expected;
    } cases[] = {{-370, 15}, {-350, 15}, {370, 15}, {400, 40}, {45, 45}, {90, 80}, {10, 15}};
    for (auto& c : cases) {
        EXPECT_FLOAT_EQ(FreeOrbitCamera::ClampAngle(c.angle, 15, 80), c.expected) << c.angle;
        EXPECT_FLOAT_EQ(CameraOrbit::ClampAngle(c.angle, 15, 80), c.expected) << c.angle;
    }
}

TEST_F(CameraTest, TheOrbitPitchStaysBetweenItsLimitsHoweverFarTheFingerDrags) {
    chase->SetEnabled(false);
    orbit->SetEnabled(true);
    camera->transform().SetEulerAngles(Vec3(30, 0, 0));
    world.Step(kFrame);
    ASSERT_EQ(orbit->target.get(), truck);
    ASSERT_TRUE(touchPad->TouchDown(Vec2(0)));
    for (float dy : {-500.0f, 500.0f}) {
        for (int i = 1; i <= 30; ++i) {
            // The finger stays down between the two passes, so the second begins with a jump from
            // -15000 to 500. The limits are checked on each frame, so even that one may not carry
            // the pitch past them.
            touchPad->TouchMove(Vec2(0, dy * static_cast<float>(i)));
            world.Step(kFrame);
            EXPECT_GE(orbit->y, 15);
            EXPECT_LE(orbit->y, 80);
        }
        // A drag towards negative y raises the pitch to its upper limit, and the opposite drag
        // brings it down to the lower one.
        EXPECT_FLOAT_EQ(orbit->y, dy < 0 ? 80 : 15);
        EXPECT_NEAR(glm::distance(camera->transform().position(), truck->transform().position()), 10, 1e-3f);
        EXPECT_NEAR(Signed(camera->transform().eulerAngles().x), orbit->y, 1e-2f);
    }
}

TEST(CameraOrbitTest, CirclesItsTargetByItselfAtItsOwnRate) {
    World world;
    Object* target = world.CreateObject("Target");
    target->transform().SetPosition(Vec3(5, 0, 5));
    Object* o = world.CreateObject("Orbit");
    o->transform().SetEulerAngles(Vec3(5, 90, 0));  // pitch below the limit
    CameraOrbit* orbit = o->AddComponent<CameraOrbit>();
    world.Step(kFrame);  // no target yet: nothing moves
    EXPECT_EQ(o->transform().position(), Vec3(0));
    orbit->target = target;
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    // The yaw starts from the object's own 90 and gains 25 degrees in the 60 frames. One frame is
    // worth about 0.42 degrees, so the tolerance of 0.5 allows for one more or less.
    EXPECT_NEAR(orbit->x, 90 + 25, 0.5f);
    EXPECT_FLOAT_EQ(orbit->y, 15);
    EXPECT_NEAR(glm::distance(o->transform().position(), target->transform().position()), 10, 1e-3f);
}

}  // namespace
