/*
 * Checks how contacts found by Bullet reach components as collision and trigger reports: how
 * often, on which side, with what contents, and what happens when a callback changes the scene.
 * Tests build a small scene, attach Recorder components that log what they receive, advance time
 * with Steps, then compare the logs and often the final poses. A log keeps growing through the
 * test, so expected sizes are totals since the recorder was added. Recorders therefore have to be
 * attached before the steps in which the contact happens.
 */
#include "PhysicsFixture.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace eng::test {
namespace {

// Asks Bullet itself, so a test can tell whether a collider really entered or left the simulation.
// A compound body counts once, however many child colliders it has.
int BulletObjects(const PhysicsWorld& p) { return p.dynamicsWorld()->getNumCollisionObjects(); }

// The parameter is the substep count: splitting a step into parts must not multiply the reports.
class LandingTest : public PhysicsTest, public ::testing::WithParamInterface<int> {};

TEST_P(LandingTest, OneEnterPerPairAndAnotherAfterSeparating) {
    physics.SetSubsteps(GetParam());
    Object* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    Object* box = Box("Box", {0, 2, 0});
    auto* boxLog = box->AddComponent<Recorder>();

    // The underside starts 1.5 m up, so the fall takes about 0.55 s, or 28 steps of 0.02 s. The
    // remaining steps are resting contact, which must add no reports.
    Steps(150);  // lands flat, four corners touching, then rests
    ASSERT_EQ(boxLog->collisions.size(), 1u);
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    const Collision& c = boxLog->collisions[0];
    EXPECT_EQ(c.collider, ground->GetComponent<Collider>());
    EXPECT_EQ(c.object, ground);
    EXPECT_EQ(c.tag(), "Ground");
    EXPECT_EQ(c.rigidBody, nullptr);
    EXPECT_EQ(c.ownCollider, box->GetComponent<Collider>());
    ASSERT_EQ(c.contacts().size(), 4u);
    for (const ContactPoint& p : c.contacts()) {
        // Normals point towards the object that receives the report: up for the box here, down for
        // the ground below.
        ExpectNear(p.normal, {0, 1, 0}, 1e-3f);
        EXPECT_NEAR(p.point.y, 0, 0.05f);
        EXPECT_NEAR(std::abs(p.point.x), 0.5f, 0.05f);
    }
    const Collision& g = groundLog->collisions[0];
    EXPECT_EQ(g.object, box);
    EXPECT_EQ(g.rigidBody, box->GetComponent<RigidBody>());
    ExpectNear(g.contacts()[0].normal, {0, -1, 0}, 1e-3f);

    // Lifting the box breaks the contact, so the next landing is a new enter and both totals go
    // from 1 to 2.
    box->transform().SetPosition({0, 3, 0});
    Steps(150);
    EXPECT_EQ(boxLog->collisions.size(), 2u);
    EXPECT_EQ(groundLog->collisions.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Substeps, LandingTest, ::testing::Values(1, 4));

TEST_F(PhysicsTest, RelativeVelocityIsTheImpactSpeed) {
    Object* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    for (float height : {1.0f, 5.0f}) {
        SCOPED_TRACE(height);
        Object* box = Box("Box", {0, height + 0.5f, 0});
        auto* log = box->AddComponent<Recorder>();
        Steps(100);
        ASSERT_EQ(log->collisions.size(), 1u);
        const Vec3 rel = log->collisions[0].relativeVelocity;
        // Free fall gives about 4.43 m/s from 1 m and 9.90 m/s from 5 m. The 5 percent margin
        // allows for stepping, as one step of gravity alone changes the speed by about 0.2 m/s.
        const float impact = std::sqrt(2 * 9.81f * height);
        EXPECT_NEAR(glm::length(rel), impact, 0.05f * impact);
        EXPECT_GT(rel.y, 0) << "the ground comes up at the box";
        // The ground's log spans both drops, so back() picks the landing of the current box.
        ExpectNear(groundLog->collisions.back().relativeVelocity, -rel, 1e-5f);
        // The next box falls on the same spot and would hit this one instead of the ground if it
        // stayed.
        world.Destroy(box);
        Steps(1);
    }
}

TEST_F(PhysicsTest, TriggerEnterOnceOnBothSidesWithoutStoppingTheBody) {
    Ground();
    Object* zone = world.CreateObject("Zone");
    zone->transform().SetPosition({0, 4, 0});
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    // The zone spans y 2.5 to 5.5. The box starts with its underside at 7.5, so it passes right
    // through before it lands.
    zoneBox->SetSize({3, 3, 3});
    zoneBox->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    // A static wall through the zone: static things never report to each other.
    Object* wall = world.CreateObject("Wall");
    wall->transform().SetPosition({1.5f, 4, 0});
    wall->AddComponent<BoxCollider>();

    Object* box = Box("Box", {0, 8, 0});
    auto* boxLog = box->AddComponent<Recorder>();
    Steps(150);
    ASSERT_EQ(zoneLog->triggers.size(), 1u);
    EXPECT_EQ(zoneLog->triggers[0].get(), box->GetComponent<Collider>());
    ASSERT_EQ(boxLog->triggers.size(), 1u);
    EXPECT_EQ(boxLog->triggers[0].get(), zoneBox);
    EXPECT_TRUE(zoneLog->collisions.empty());
    ASSERT_EQ(boxLog->collisions.size(), 1u) << "the ground only";
    // A 7.5 m fall ends at about 12.1 m/s; any braking inside the zone would show up as a lower
    // speed.
    EXPECT_NEAR(glm::length(boxLog->collisions[0].relativeVelocity), std::sqrt(2 * 9.81f * 7.5f), 0.5f) << "fell freely through";
}

TEST_F(PhysicsTest, TriggerOnAKinematicBodyMeetsStaticColliders) {
    Object* wall = world.CreateObject("Wall");
    wall->AddComponent<BoxCollider>();
    auto* wallLog = wall->AddComponent<Recorder>();
    Object* sensor = world.CreateObject("Sensor");
    sensor->transform().SetPosition({-3, 0, 0});
    sensor->AddComponent<RigidBody>()->SetKinematic(true);
    sensor->AddComponent<SphereCollider>()->SetTrigger(true);
    auto* sensorLog = sensor->AddComponent<Recorder>();
    // Sixty moves of 0.1 take the sensor from x = -3 to 3, through the wall at 0. Stepping after
    // each move lets the overlap be found on the way.
    for (int i = 0; i < 60; ++i) {
        sensor->transform().Translate({0.1f, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(sensorLog->triggers.size(), 1u);
    EXPECT_EQ(wallLog->triggers.size(), 1u);
    EXPECT_NEAR(sensor->transform().position().x, 3, 1e-4f) << "triggers do not block";
}

TEST_F(PhysicsTest, CompoundBodyReportsEachChildCollider) {
    Object* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    Object* truck = world.CreateObject("Truck");
    // The undersides of both parts lie at the truck's own height, so it drops 0.5 m and settles
    // with its origin on the ground.
    truck->transform().SetPosition({0, 0.5f, 0});
    truck->AddComponent<RigidBody>()->SetMass(100);
    auto* truckLog = truck->AddComponent<Recorder>();
    Object* cab = world.CreateObject("Cab", truck);
    cab->SetTag("TruckBody");
    cab->transform().SetLocalPosition({0, 0.5f, 1});
    cab->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
    auto* cabLog = cab->AddComponent<Recorder>();
    Object* bed = world.CreateObject("Bed", truck);
    bed->SetTag("Bed");
    bed->transform().SetLocalPosition({0, 0.25f, -2});
    bed->AddComponent<BoxCollider>()->SetSize({2, 0.5f, 2});

    Steps(100);
    EXPECT_EQ(BulletObjects(physics), 2) << "ground and one compound body";
    ExpectNear(cab->transform().position(), {0, 0.5f, 1}, 0.03f);
    ExpectNear(bed->transform().position(), {0, 0.25f, -2}, 0.03f);
    ASSERT_EQ(groundLog->collisions.size(), 2u);
    std::vector<std::string> tags{groundLog->collisions[0].tag(), groundLog->collisions[1].tag()};
    // Which part reports first is not fixed by this test, so the tags are sorted before comparing.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"Bed", "TruckBody"}));
    for (const Collision& c : groundLog->collisions) EXPECT_EQ(c.rigidBody, truck->GetComponent<RigidBody>());
    EXPECT_EQ(truckLog->collisions.size(), 2u) << "the body's object hears every part";
    ASSERT_EQ(cabLog->collisions.size(), 1u) << "a part's object hears its own";
    EXPECT_EQ(cabLog->collisions[0].ownCollider, cab->GetComponent<Collider>());

    // The ball falls 2.25 m onto the bed's top at y 0.5, in about 34 steps. The report must name
    // the part that was hit, not the truck that owns the body.
    Object* ball = world.CreateObject("Ball");
    ball->transform().SetPosition({0, 3, -2});
    ball->AddComponent<RigidBody>();
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* ballLog = ball->AddComponent<Recorder>();
    Steps(60);
    ASSERT_FALSE(ballLog->collisions.empty());
    EXPECT_EQ(ballLog->collisions[0].collider, bed->GetComponent<Collider>());
    EXPECT_EQ(ballLog->collisions[0].tag(), "Bed");
}

TEST_F(PhysicsTest, CollidersCreatedInAReportJoinAfterDelivery) {
    Object* ground = Ground();
    auto* groundLog = ground->AddComponent<Recorder>();
    Ref<Object> crate = Box("Crate", {0, 1, 0});
    Ref<Object> spawned;
    int objectsDuringReport = -1;
    groundLog->onCollision = [&](const Collision& c) {
        // The spawned box's own landing calls this again; without the guard it would be destroyed
        // and replaced in turn.
        if (spawned) return;
        world.Destroy(c.object);
        // Counted after Destroy, so the difference below measures the spawned box alone.
        const int before = BulletObjects(physics);
        spawned = Box("Spawned", {0, 1, 0});  // where the crate is
        objectsDuringReport = BulletObjects(physics) - before;
    };
    Steps(60);
    ASSERT_TRUE(spawned);
    EXPECT_EQ(objectsDuringReport, 0) << "not added while reports are delivered";
    EXPECT_FALSE(crate);
    EXPECT_EQ(groundLog->collisions.size(), 2u) << "the spawned box lands and reports on its own";
    ExpectNear(spawned->transform().position(), {0, 0.5f, 0}, 0.03f);
}

TEST_F(PhysicsTest, ColliderSwitchedOffByOneSideIsNotReportedToTheOther) {
    Object* ground = Ground();
    Object* box = Box("Box", {0, 1, 0});
    auto* groundLog = ground->AddComponent<Recorder>();
    auto* boxLog = box->AddComponent<Recorder>();
    // Each side switches off the other's collider, so whichever is told first must silence the
    // second report. The sum below holds for either order.
    groundLog->onCollision = [&](const Collision&) { box->GetComponent<Collider>()->SetEnabled(false); };
    boxLog->onCollision = [&](const Collision&) { ground->GetComponent<Collider>()->SetEnabled(false); };
    Steps(60);
    EXPECT_EQ(groundLog->collisions.size() + boxLog->collisions.size(), 1u);
}

TEST_F(PhysicsTest, DeactivatedObjectsLeaveTheSimulationAndComeBack) {
    Ground();
    Object* box = Box("Box", {0, 0.5f, 0});
    auto* log = box->AddComponent<Recorder>();
    Steps(20);
    ASSERT_EQ(BulletObjects(physics), 2);
    ASSERT_EQ(log->collisions.size(), 1u);

    box->SetActive(false);
    EXPECT_EQ(BulletObjects(physics), 1) << "left at once";
    Steps(5);
    // Moved while out of the simulation: the box must come back at this new height and fall 0.5 m
    // to make a fresh contact.
    box->transform().SetPosition({0, 1, 0});
    box->SetActive(true);
    Steps(50);
    EXPECT_EQ(BulletObjects(physics), 2);
    EXPECT_EQ(log->collisions.size(), 2u) << "a returning collider reports again";
    ExpectNear(box->transform().position(), {0, 0.5f, 0}, 0.03f);
}

}  // namespace
}  // namespace eng::test
