/*
 * Checks that rigid bodies and object transforms stay in agreement, and that forces, locks, drag
 * and centre of mass change motion by the expected amounts. Dynamic bodies write their simulated
 * pose to the transform, while kinematic bodies and code that moves an object send the pose the
 * other way. Tests set up bodies, apply input, run Steps of 0.02 s and compare with values worked
 * out by hand. Forces in the continuous modes are applied again before each step, while impulses
 * and velocity changes are given once. Several expected values depend on velocity being updated
 * before position within a step.
 */
#include "PhysicsFixture.h"

#include <btBulletDynamicsCommon.h>

namespace eng::test {
namespace {

// The parameters are the kind of ground and the substep count; the suite runs all four
// combinations.
class FallTest : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(FallTest, BoxLandsOnGroundAndRests) {
    const auto [meshGround, substeps] = GetParam();
    physics.SetSubsteps(substeps);
    Ground(meshGround);
    Object* box = Box("Box", {0, 5, 0});
    auto* rb = box->GetComponent<RigidBody>();

    // After 0.8 s of free fall the box is near y 1.9 at about -7.8 m/s. It needs about 48 steps to
    // land, so it is still in the air here.
    Steps(40);
    EXPECT_LT(box->transform().position().y, 3.0f) << "falls";
    EXPECT_LT(rb->velocity().y, -3.0f);

    Steps(300);
    ExpectNear(box->transform().position(), {0, 0.5f, 0}, 0.03f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::abs(glm::dot(box->transform().rotation(), math::Identity())), 0.9999f) << "lands flat";
    EXPECT_TRUE(rb->IsSleeping()) << "rested long enough to sleep";
}

INSTANTIATE_TEST_SUITE_P(Grounds, FallTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1, 4)));

TEST_F(PhysicsTest, WorldPoseIsWrittenBackUnderATurnedParent) {
    Ground();
    Object* parent = world.CreateObject("Parent");
    parent->transform().SetPosition({10, 2, 0});
    parent->transform().SetRotation(math::Euler(0, 90, 0));
    // The position is in world space: the box starts 3 m above its parent and lands straight below
    // it.
    Object* box = Box("Box", {10, 5, 0}, 1, parent);

    Steps(300);
    ExpectNear(box->transform().position(), {10, 0.5f, 0}, 0.03f);
    // Height 0.5 in the world is -1.5 relative to the parent at 2. A world pose stored as a local
    // one would fail here.
    ExpectNear(box->transform().localPosition(), {0, -1.5f, 0}, 0.03f);
    ExpectNear(parent->transform().position(), {10, 2, 0}, 1e-6f);
}

TEST_F(PhysicsTest, SleepingChildBodyStaysPutWhenItsParentIsMoved) {
    // Moving a parent by code moves its child body's object: that counts as a teleport.
    Ground();
    Object* parent = world.CreateObject("Parent");
    Object* box = Box("Box", {0, 0.5f, 0}, 1, parent);
    Steps(200);
    // The body has to be asleep first, as the point is that a move is noticed even when the
    // simulation is not updating the body.
    ASSERT_TRUE(box->GetComponent<RigidBody>()->IsSleeping());

    // The parent was at the origin, so the box is carried from x 0 to 5 and must stay there
    // instead of returning to its old pose.
    parent->transform().SetPosition({5, 0, 0});
    Steps(5);
    ExpectNear(box->transform().position(), {5, 0.5f, 0}, 0.03f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    Ground();
    Object* pusher = Box("Pusher", {-3, 0.5f, 0});
    auto* kin = pusher->GetComponent<RigidBody>();
    kin->SetKinematic(true);
    Object* crate = Box("Crate", {0, 0.5f, 0});
    Steps(10);

    // The pusher's front face starts 2 m from the crate and reaches it after about 40 moves. It
    // ends at x = 2, so the crate has to be well past 1.
    for (int i = 0; i < 100; ++i) {
        pusher->transform().Translate({0.05f, 0, 0});  // 2.5 m/s
        Steps(1);
        // Checked after each step, so a body that lags one step behind its transform fails at
        // once.
        ASSERT_NEAR(kin->btBody()->getWorldTransform().getOrigin().x(), pusher->transform().position().x, 1e-5f);
    }
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-5f) << "no gravity on kinematic bodies";
    EXPECT_NEAR(kin->velocity().x, 2.5f, 0.01f) << "velocity comes from the move";
    EXPECT_GT(crate->transform().position().x, 1.0f) << "pushed along";
}

TEST_F(PhysicsTest, MovingADynamicBodysObjectTeleportsIt) {
    Object* box = Box("Box", {0, 10, 0});
    auto* rb = box->GetComponent<RigidBody>();
    Steps(10);
    const Vec3 v = rb->velocity();

    box->transform().SetPosition({20, 30, 0});
    Steps(1);
    EXPECT_NEAR(box->transform().position().x, 20, 1e-4f);
    // Velocity is updated first and then moves the body. With v.y near -1.96 the box drops about
    // 0.043 m in this step; had the teleport cleared the velocity, it would drop only 0.004 m,
    // well outside the tolerance.
    EXPECT_NEAR(box->transform().position().y, 30 + (v.y - 9.81f * 0.02f) * 0.02f, 1e-3f) << "velocity kept";
}

// One set of locks with the push applied on each step and the motion that must remain.
struct LockCase {
    const char* name;
    RigidbodyConstraints locks;
    Vec3 force;
    Vec3 torque;
    Vec3 expectMoves;  // 1 where the position may change
    bool expectSpins;
};

class LockTest : public PhysicsTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockTest, FrozenAxesHoldAgainstGravityForceAndTorque) {
    const LockCase& c = GetParam();
    Object* box = Box("Box", {0, 5, 0});
    auto* rb = box->GetComponent<RigidBody>();
    // Set before the locks, so a lock must also stop motion the body already has, not just resist
    // new forces.
    rb->SetVelocity({1, 1, 1});
    rb->SetConstraints(c.locks);
    for (int i = 0; i < 50; ++i) {
        rb->AddForce(c.force);
        rb->AddTorque(c.torque);
        Steps(1);
    }
    const Vec3 moved = box->transform().position() - Vec3(0, 5, 0);
    for (int a = 0; a < 3; ++a) {
        if (c.expectMoves[a] == 0)
            EXPECT_NEAR(moved[a], 0, 1e-5f) << "axis " << a;
        else
            EXPECT_GT(std::abs(moved[a]), 0.1f) << "axis " << a;
    }
    // The absolute value of w gives the shortest turn, from 0 to pi. Rounding can push w slightly
    // above 1, where acos would return NaN, hence the min.
    const float turned = 2 * std::acos(std::min(1.0f, std::abs(box->transform().rotation().w)));
    if (c.expectSpins)
        EXPECT_GT(turned, 0.1f);
    else
        EXPECT_NEAR(turned, 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LockTest,
    ::testing::Values(LockCase{"none", RigidbodyConstraints::None, {5, 0, 5}, {0, 3, 0}, {1, 1, 1}, true},
                      LockCase{"positionY", RigidbodyConstraints::FreezePositionY, {5, 0, 5}, {0, 0, 0}, {1, 0, 1}, false},
                      LockCase{"positionXZ", RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ,
                               {5, 0, 5}, {0, 0, 0}, {0, 1, 0}, false},
                      LockCase{"rotation", RigidbodyConstraints::FreezeRotation, {0, 0, 0}, {3, 3, 3}, {1, 1, 1}, false},
                      LockCase{"rotationXZ", RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ,
                               {0, 0, 0}, {3, 3, 3}, {1, 1, 1}, true},
                      LockCase{"all", RigidbodyConstraints::FreezeAll, {5, 5, 5}, {3, 3, 3}, {0, 0, 0}, false}),
    [](const ::testing::TestParamInfo<LockCase>& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, PartialRotationLockKeepsTheBodyUpright) {
    Object* box = Box("Box", {0, 5, 0});
    auto* rb = box->GetComponent<RigidBody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    rb->SetAngularVelocity({2, 2, 2});
    // Read before any step: the locked axes are removed as soon as the velocity is set.
    EXPECT_NEAR(rb->angularVelocity().x, 0, 1e-6f);
    for (int i = 0; i < 100; ++i) {
        rb->AddTorque({1, 1, 1});
        Steps(1);
    }
    const Vec3 up = box->transform().up();
    // Spin about y is free and leaves the up vector alone, so any loss in up.y means tilt leaked
    // in through a locked axis over the 100 steps.
    EXPECT_NEAR(up.y, 1, 1e-4f);
}

// Describes how a force mode scales: with time when applied on every step, and with mass unless
// massIndependent is set.
struct ModeCase {
    ForceMode mode;
    bool perStep;         // applied every step (continuous) or once
    bool massIndependent;
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTest, VelocityGainOnTwoMasses) {
    const ModeCase& c = GetParam();
    // Without gravity the applied force is the sole cause of motion, and the 10 m gap keeps the
    // two boxes from touching.
    physics.SetGravity({0, 0, 0});
    RigidBody* light = Box("Light", {0, 0, 0}, 1)->GetComponent<RigidBody>();
    RigidBody* heavy = Box("Heavy", {10, 0, 0}, 4)->GetComponent<RigidBody>();
    const int steps = 25;  // half a second
    for (int i = 0; i < steps; ++i) {
        if (c.perStep || i == 0)
            for (RigidBody* rb : {light, heavy}) rb->AddForce({0, 0, 2}, c.mode);
        Steps(1);
    }
    // Continuous modes give 2 * 25 * 0.02 = 1 m/s and single ones 2 m/s. The 4 kg box gets a
    // quarter of that, 0.25 or 0.5 m/s, unless the mode ignores mass.
    const float dv = c.perStep ? 2.0f * steps * 0.02f : 2.0f;  // for one kilogram
    EXPECT_NEAR(light->velocity().z, dv, 1e-3f);
    EXPECT_NEAR(heavy->velocity().z, c.massIndependent ? dv : dv / 4, 1e-3f);
    EXPECT_NEAR(light->velocity().x, 0, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ModeCase{ForceMode::Force, true, false}, ModeCase{ForceMode::Acceleration, true, true},
                                           ModeCase{ForceMode::Impulse, false, false},
                                           ModeCase{ForceMode::VelocityChange, false, true}));

TEST_F(PhysicsTest, TorqueAccelerationIgnoresMassAndRelativeForceUsesOwnAxes) {
    physics.SetGravity({0, 0, 0});
    RigidBody* light = Box("Light", {0, 0, 0}, 1)->GetComponent<RigidBody>();
    Object* heavyObj = Box("Heavy", {10, 0, 0}, 8);
    RigidBody* heavy = heavyObj->GetComponent<RigidBody>();
    light->SetAngularDrag(0);
    heavy->SetAngularDrag(0);
    light->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    heavy->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    // Read without stepping, since a velocity change takes effect at once.
    EXPECT_NEAR(light->angularVelocity().y, 1, 1e-4f);
    EXPECT_NEAR(heavy->angularVelocity().y, 1, 1e-4f);

    // The spin has to stop before the turn: one more step at 1 rad/s would rotate the box by 0.02
    // rad and tilt the push below beyond its tolerance.
    heavy->SetAngularVelocity({0, 0, 0});
    heavyObj->transform().SetRotation(math::Euler(0, 90, 0));  // its forward is world +x
    // Carries the new rotation over to the body before the relative force is turned into world
    // axes.
    Steps(1);
    // An impulse of 8 on 8 kg gives 1 m/s, along world x because of the turn.
    heavy->AddRelativeForce({0, 0, 8}, ForceMode::Impulse);
    EXPECT_NEAR(heavy->velocity().x, 1, 1e-4f);
    EXPECT_NEAR(heavy->velocity().z, 0, 1e-4f);
}

TEST_F(PhysicsTest, CentreOfMassFollowsCollidersUntilSet) {
    physics.SetGravity({0, 0, 0});
    Object* o = world.CreateObject("Dumbbell");
    o->transform().SetPosition({0, 3, 0});
    auto* rb = o->AddComponent<RigidBody>();
    o->AddComponent<BoxCollider>();
    Object* far = world.CreateObject("Far", o);
    far->transform().SetLocalPosition({2, 0, 0});
    far->AddComponent<BoxCollider>();
    Steps(1);
    // Two equal boxes at local x 0 and 2 balance at 1.
    ExpectNear(rb->centerOfMass(), {1, 0, 0}, 1e-5f);
    ExpectNear(rb->worldCenterOfMass(), {1, 3, 0}, 1e-5f);

    // A push through the centre of mass moves without turning.
    rb->AddForceAtPosition({0, 0, 1}, rb->worldCenterOfMass(), ForceMode::Impulse);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0, 1e-5f);

    // Clears the speed left by the push, so the next step cannot move the object and hide a jump.
    rb->SetVelocity({0, 0, 0});
    rb->SetCenterOfMass({0, 0, 0});
    Steps(1);
    ExpectNear(rb->worldCenterOfMass(), o->transform().position(), 1e-5f);
    ExpectNear(o->transform().position(), {0, 3, 0}, 1e-5f);  // the object does not jump when its centre of mass moves
}

TEST_F(PhysicsTest, DragSlowsAndGravityCanBeSwitchedOff) {
    RigidBody* plain = Box("Plain", {0, 0, 0})->GetComponent<RigidBody>();
    RigidBody* draggy = Box("Draggy", {10, 0, 0})->GetComponent<RigidBody>();
    plain->SetUseGravity(false);
    draggy->SetUseGravity(false);
    draggy->SetDrag(1);
    plain->SetVelocity({0, 0, 10});
    draggy->SetVelocity({0, 0, 10});
    Steps(50);  // one second
    EXPECT_NEAR(plain->velocity().z, 10, 1e-4f);
    // Each step divides the speed by 1 + drag * 0.02, which leaves about 3.72 m/s after 50 steps.
    // The continuous formula would give 3.68, outside the tolerance.
    EXPECT_NEAR(draggy->velocity().z, 10 / std::pow(1.02f, 50.0f), 0.01f);
    EXPECT_NEAR(plain->transform().position().y, 0, 1e-6f);
}

}  // namespace
}  // namespace eng::test
