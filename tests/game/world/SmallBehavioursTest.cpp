/*
 * Runs small scene components through simulated time and compares the resulting transforms, flags
 * and parameters with hand-computed values. A test passes its objects as JSON to Scene, which
 * writes and loads them, then advances the world and looks the objects up by name. Timed readings
 * build on each other, because every Run continues from where the previous one stopped. The
 * animation and follower tests also set or query component state directly.
 */
#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Halo.h"
#include "engine/render/RenderTypes.h"
#include "game/truck/PlayerCar.h"
#include "game/world/AIScript.h"
#include "game/world/WorldTypes.h"
#include "tests/game/state/SceneFixture.h"

#include <array>
#include <cmath>

namespace {

using eng::Object;
using eng::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The heading in degrees, 0 along +z and 90 along +x. atan2 yields -180 to 180, so a heading of
// 200 reads as -160 and 270 as -90; expected values have to be written in that range.
float Yaw(const Object* o) {
    const Vec3 f = o->transform().forward();
    return std::atan2(f.x, f.z) * eng::math::kRad2Deg;
}

class SmallBehavioursTest : public SceneTest {
protected:
    // The scene JSON names its components by type string, so the render, physics and game types
    // are registered before a test loads a scene.
    SmallBehavioursTest() {
        eng::RegisterRenderTypes();
        eng::RegisterPhysicsTypes();
        RegisterGameWorldTypes();
    }
    // Takes a comma-separated list of JSON objects without the enclosing brackets. Every call
    // overwrites the same scene and loads it again, so objects have to be looked up anew after a
    // second call.
    void Scene(const std::string& objects) {
        Write("scenes/S.json", R"({ "objects": [ )" + objects + " ] }");
        Load("S");
    }
};

TEST_F(SmallBehavioursTest, HaloBlinkerSwitchesEveryTimerSecondsAndNeedsAHalo) {
    Scene(R"({ "name": "Beacon", "components": [ { "type": "Halo", "enabled": false }, { "type": "HaloBlinker" } ] },
             { "name": "Bare", "components": [ { "type": "HaloBlinker" } ] })");
    const eng::Halo* halo = world.Find("Beacon")->GetComponent<eng::Halo>();
    // The blinker runs on its default interval of 5 s. The first four readings lie 0.1 s on either
    // side of the switches at 5 and 10 s, the last just after the one at 15 s.
    const std::array<std::pair<float, bool>, 5> expected{{{4.9f, false}, {5.1f, true}, {9.9f, true}, {10.1f, false}, {15.1f, true}}};
    float at = 0;
    for (auto [time, on] : expected) {
        // Run takes a duration, not a point in time, so it gets the difference from the last
        // reading: 4.9, 0.2, 4.8, 0.2 and 5 s.
        Run(time - at);
        at = time;
        EXPECT_EQ(halo->enabled(), on) << "at " << time << " s";
    }
    // Without a halo beside it the blinker must leave no repeating call to "A" pending.
    EXPECT_FALSE(world.Find("Bare")->components().back()->IsInvoking("A"));
}

TEST_F(SmallBehavioursTest, SpinnersTurnAtTheirSpeedAboutTheChosenAxis) {
    Scene(R"({ "name": "Fan", "components": [ { "type": "Spinner", "fields": { "rotationAxis": "y", "rotateSpeed": 0.5 } } ] },
             { "name": "Wheel", "rotation": [0, 90, 0],
               "components": [ { "type": "Spinner", "fields": { "rotationAxis": "z", "rotateSpeed": 1, "local": true } } ] },
             { "name": "Still", "components": [ { "type": "Spinner", "fields": { "rotateSpeed": 0 } } ] },
             { "name": "Sign", "children": [ { "name": "Board" } ], "components": [ { "type": "ChildSpinner" } ] })");
    Run(0.5f);
    // 0.5 turns a second: a quarter turn in 0.5 s, a whole one in 2 s, then again (a
    // tween counts from the frame after it starts, so each reading is a frame short).
    constexpr float kFrameSlack = 4;
    EXPECT_NEAR(Yaw(world.Find("Fan")), 90, kFrameSlack);
    // About its own z axis (pointing along world x): half a turn puts it upside down,
    // its forward stays.
    const Object* wheel = world.Find("Wheel");
    // The starting yaw of 90 degrees points the wheel's forward along +x. A turn about the world's
    // z axis would swing it away, so this tells local from world rotation.
    ExpectNear(wheel->transform().forward(), {1, 0, 0});
    // One turn a second for 0.5 s is 180 degrees, where up.y is -1. The limit of -0.99 lets the
    // wheel be about 8 degrees short.
    EXPECT_LT(wheel->transform().up().y, -0.99f);
    // Compared exactly: a speed of 0 must leave the rotation untouched, not merely close.
    EXPECT_EQ(world.Find("Still")->transform().rotation(), eng::math::Identity());
    // The sign's board turns to 359 degrees once a second.
    EXPECT_NEAR(world.Find("Sign/Board")->transform().localEulerAngles().y, 179.5f, 2 * kFrameSlack);
    Run(1.0f);
    EXPECT_NEAR(Yaw(world.Find("Fan")), -90, kFrameSlack);  // 270 of 360
    // 2.5 s in all make 1.25 turns, so reading 90 again shows that the spin carries on past its
    // first whole turn at 2 s.
    Run(1.0f);
    EXPECT_NEAR(Yaw(world.Find("Fan")), 90, kFrameSlack);
}

TEST_F(SmallBehavioursTest, AIScriptSetsTheAnimatorParameterBelowIt) {
    const char* names[] = {"Anim1", "Anim2", "Anim3", "Anim4"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        Scene(R"({ "name": "Walker", "components": [ { "type": "AIScript", "fields": { "startAnimation": ")" +
              std::string(names[i]) + R"(" } } ], "children": [ { "name": "Body", "components": [ { "type": "Animator" } ] } ] })");
        world.Step(kFrame);
        // The script sits on the parent and the animator on the child. The number in the name is
        // one higher than the parameter: "Anim1" sets 0, "Anim4" sets 3.
        EXPECT_EQ(world.Find("Walker/Body")->GetComponent<eng::Animator>()->GetInteger("a"), i);
    }
    // Random: each of 0..3 about equally often, never 4.
    std::array<int, 5> seen{};
    Scene(R"({ "name": "Walker", "components": [ { "type": "AIScript" } ] })");
    auto* script = world.Find("Walker")->GetComponent<AIScript>();
    // The clamp keeps the index inside the array: a result above 3 lands in the fifth bucket,
    // which must stay empty, while a negative one would be counted as 0.
    for (int i = 0; i < 4000; ++i) ++seen[static_cast<size_t>(std::clamp(script->ChooseAnimation(), 0, 4))];
    // 4000 draws over four values average 1000 each with a standard deviation of about 27, so a
    // tolerance of 100 leaves room for chance but not for a skewed draw.
    for (int n = 0; n < 4; ++n) EXPECT_NEAR(seen[static_cast<size_t>(n)], 1000, 100) << n;
    EXPECT_EQ(seen[4], 0);
}

TEST_F(SmallBehavioursTest, FloatingMarkerBobsItsChildAndFacesTheCameraAboutTheVertical) {
    // The camera stands 10 m along +x and 30 m up. Facing it fully would tilt the marker; turning
    // about the vertical alone gives a yaw of 90 with up unchanged.
    Scene(R"({ "name": "Main Camera", "tag": "MainCamera", "position": [10, 30, 0], "components": [ { "type": "Camera" } ] },
             { "name": "Marker", "components": [ { "type": "FloatingMarker" } ], "children": [ { "name": "Arrow" } ] })");
    world.Step(kFrame);
    world.Step(kFrame);  // the bob starts the frame after the marker's start
    const Object* arrow = world.Find("Marker/Arrow");
    EXPECT_NEAR(arrow->transform().localPosition().y, -1, 0.01f);
    Run(0.75f);
    EXPECT_NEAR(arrow->transform().localPosition().y, 0, 0.05f);  // in-out sine: halfway at half time
    Run(0.75f);
    EXPECT_NEAR(arrow->transform().localPosition().y, 1, 0.01f);
    // The way up from -1 to 1 took 1.5 s, and the way back takes as long.
    Run(1.5f);
    EXPECT_NEAR(arrow->transform().localPosition().y, -1, 0.01f);
    const Object* marker = world.Find("Marker");
    EXPECT_NEAR(Yaw(marker), 90, 0.01f);
    ExpectNear(marker->transform().up(), {0, 1, 0});
}

TEST_F(SmallBehavioursTest, FollowersTakeTheTrucksPlaceAndOnlyItsHeading) {
    // The truck is pitched and rolled besides its heading of 30, so a follower copying the whole
    // rotation would fail the check of its up vector. "Pos" starts at 200 degrees and must keep
    // that.
    Scene(R"({ "name": "Truck", "position": [5, 2, -3], "rotation": [10, 30, -8] },
             { "name": "Yaw", "components": [ { "type": "PlayerYawFollower" } ] },
             { "name": "Pos", "rotation": [0, 200, 0], "components": [ { "type": "PlayerPositionFollower" } ] },
             { "name": "Crate", "components": [ { "type": "RigidBody", "fields": { "mass": 20 } }, { "type": "BoxCollider" },
                                              { "type": "CenterOfMass", "fields": { "com": [0, -0.4, 0.2] } } ] })");
    // The followers get their truck through this static pointer, which is set before the first
    // step.
    PlayerCar::playerCarGo = world.Find("Truck");
    Run(0.1f);
    for (const char* name : {"Yaw", "Pos"}) ExpectNear(world.Find(name)->transform().position(), {5, 2, -3});
    EXPECT_NEAR(Yaw(world.Find("Yaw")), 30, 0.01f);
    ExpectNear(world.Find("Yaw")->transform().up(), {0, 1, 0});
    EXPECT_NEAR(Yaw(world.Find("Pos")), -160, 0.01f);
    world.Find("Truck")->transform().SetPosition({0, 0, 9});
    world.Step(kFrame);
    ExpectNear(world.Find("Pos")->transform().position(), {0, 0, 9});
    ExpectNear(world.Find("Crate")->GetComponent<eng::RigidBody>()->centerOfMass(), {0, -0.4f, 0.2f});
}

}  // namespace
