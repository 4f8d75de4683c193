/*
 * Checks how a traffic car picks waypoints, keeps its speed, stops, rights itself and sheds its
 * timers. Each test lays a chain of waypoints with Loop or Road and places cars on it; it then
 * either steps the world so that the car's own timers run, or calls a handler such as CheckF or
 * OnCollisionEnter directly. Despawned cars go back to a pool, so a later PlaceCar can hand out a
 * copy that still carries state from its earlier run. The night flag in DayNightCycle is static
 * and outlives a single test's world, so the lights test puts it back to false at its end.
 */
#include "engine/physics/Collision.h"
#include "game/world/DayNightCycle.h"
#include "tests/game/world/TrafficFixture.h"

namespace {

using eng::Vec3;

class CarAITest : public TrafficTest {
protected:
    // A collision report from a body tagged `tag` whose collider sits on an untagged part.
    void HitBy(CarAI* car, const std::string& tag) {
        // The tag sits on the body's root and the reported object is its untagged child, so the
        // car has to look through the rigid body to learn what hit it. The handler is called
        // directly: no physics step is involved and the hitter needs no collider.
        eng::Object* root = world.CreateObject("Hitter");
        root->SetTag(tag);
        auto* body = root->AddComponent<eng::RigidBody>();
        eng::Object* part = world.CreateObject("Bumper", root);
        eng::Collision c;
        c.object = part;
        c.rigidBody = body;
        car->OnCollisionEnter(c);
    }
};

TEST_F(CarAITest, PlacedTwoMetresUpItHeadsForTheNextWaypointRoundTheLoop) {
    // A square of four waypoints 20 m apart; which waypoint comes after a start, either way round.
    const struct {
        // Start 3 forward and start 0 backward are the wrapping cases: 3 + 1 becomes 0, and 0 - 1
        // becomes 3. The other two stay inside the range 0 to 3.
        int start;
        bool forward;
        int next;
    } cases[] = {{3, true, 0}, {0, false, 3}, {1, true, 2}, {2, false, 1}};
    eng::Object* loop = Loop({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {20, 0, 0}});
    for (const auto& c : cases) {
        CarAI* car = PlaceCar(loop, c.start);
        car->moveForwardAI = c.forward;
        // Before the first step the target is still the waypoint the car was placed at; the single
        // frame below is enough to move it on.
        EXPECT_EQ(car->target.get(), loop->children()[static_cast<size_t>(c.start)]);
        world.Step(kFrame);
        EXPECT_EQ(car->cWP, c.next) << "from " << c.start << (c.forward ? " forward" : " backward");
        EXPECT_EQ(car->target.get(), loop->children()[static_cast<size_t>(c.next)]);
        SpawnManager::Despawn(car->object());
    }
}

TEST_F(CarAITest, ItDrivesRoundItsLoopAtTheClearRoadSpeedAndSpinsItsWheels) {
    // The wheel goes onto the prefab before a car is placed, so that the placed car comes with it.
    eng::Object* wheel = world.CreatePrototype("Wheel", gm->carAIPrefabs[0].get());
    gm->carAIPrefabs[0]->GetComponent<CarAI>()->cWheels = {wheel};
    eng::Object* loop = Loop({{0, 0, 0}, {0, 0, 40}, {40, 0, 40}, {40, 0, 0}});
    CarAI* car = PlaceCar(loop, 0, 0);
    EXPECT_EQ(car->moveSpeed, 7) << "the world's traffic speed";
    EXPECT_EQ(car->GetComponent<eng::RigidBody>()->mass(), 100);
    const Vec3 start = car->transform().position();
    Run(4);
    const float travelled = glm::distance(car->transform().position(), start);
    // That is 27.3 m give or take 1.5 m. It is short of the 40 m to the first corner, which is why
    // the distance can be measured as a straight line and cWP is still 1.
    EXPECT_NEAR(travelled, 7 * 4 - 0.7f, 1.5f) << "straight on at 7 m/s after a short pick-up";
    EXPECT_EQ(car->cWP, 1);
    // After 8 s at 7 m/s the car has covered about 55 m: the first side of 40 m and some 15 m of
    // the far side, where z stays near 40.
    Run(4);
    EXPECT_EQ(car->cWP, 2) << "round the corner";
    const Vec3 at = car->transform().position();
    EXPECT_NEAR(at.z, 40, 3) << "along the far side";
    EXPECT_NEAR(car->transform().position().y, 0, 1e-3f);
    EXPECT_NE(car->cWheels[0]->transform().localRotation(), eng::math::Identity());
}

TEST_F(CarAITest, TheForwardCheckStopsForVehiclesAndHitStopsForCargoAndTrailers) {
    const struct {
        const char* name;
        const char* tag;
        bool onBody;  // the tag on the body's root, the collider on an untagged part
        // Distance to the near face of the obstacle. The boxes are 1 m deep, so their centres are
        // placed half a metre further on.
        float distance;
        float speed;
        bool hitStop;
    } cases[] = {
        {"Car", "CarAI", false, 4, 0, false},
        {"Truck", "Player", true, 4, 0, false},
        {"Body", "TruckBody", false, 4, 0, false},
        {"Cab", "PlayerTruck", false, 4, 0, false},
        {"Pricep", "Pricep", false, 4, 0, false},
        {"Trailer", "Pricep", false, 4, 0, true},  // "Tr" in the name as well
        {"cargoBox", "Cargo", false, 4, 0, true},
        {"Wall", "Untagged", false, 4, 3, false},  // other things leave the speed alone
        {"CargoBox", "Untagged", false, 4, 3, false},  // the names are case-sensitive
        {"Car", "CarAI", false, 6.5f, 7, false},  // beyond the ray: clear road
    };
    eng::Object* loop = Road(8, 20);
    for (const auto& c : cases) {
        CarAI* car = PlaceCar(loop, 0, 0);
        eng::Object* thing;
        if (c.onBody) {
            thing = world.CreateObject(c.name);
            thing->SetTag(c.tag);
            thing->AddComponent<eng::RigidBody>()->SetKinematic(true);
            eng::Object* part = world.CreateObject("Part", thing);
            part->AddComponent<eng::BoxCollider>()->SetSize({2, 2, 1});
            thing->transform().SetPosition({0, 1, c.distance + 0.5f});
        } else {
            thing = Wall({0, 1, c.distance + 0.5f}, {2, 2, 1}, c.name, c.tag);
        }
        // A speed of 3 is neither a stop (0) nor clear road (7), so afterwards it shows which of
        // the three outcomes CheckF chose; 3 means it left the speed alone.
        car->moveSpeed = 3;
        // Called by hand, without stepping the world, so no timer can change the result between
        // the check and the assertions.
        car->CheckF();
        EXPECT_EQ(car->moveSpeed, c.speed) << c.name << " tagged " << c.tag << " at " << c.distance << " m";
        EXPECT_EQ(car->startStopAI, c.hitStop) << c.name;
        // The obstacle and the car are both taken away, and a frame is run, before the next case
        // uses the same spot.
        world.Destroy(thing);
        SpawnManager::Despawn(car->object());
        world.Step(kFrame);
    }
}

TEST_F(CarAITest, AStoppedCarDrivesOnOnlyOnceNothingStandsWithinFiveMetres) {
    eng::Object* loop = Road(8, 20);
    CarAI* car = PlaceCar(loop, 0, 0);
    eng::Object* ahead = Wall({0, 1, 4}, {2, 2, 1}, "Car", "CarAI");
    Run(0.3f);
    EXPECT_EQ(car->moveSpeed, 0);
    world.Destroy(ahead);
    // The near face is at 4 m, inside the five metres. An untagged wall leaves the speed as it
    // finds it, and here that is 0, so the car keeps standing.
    eng::Object* wall = Wall({0, 1, 4.5f}, {2, 2, 1});
    Run(1);
    EXPECT_EQ(car->moveSpeed, 0) << "a wall does not start it again";
    EXPECT_LT(car->transform().position().z, 0.5f);
    world.Destroy(wall);
    // With nothing ahead, the repeating forward check sets the speed again; 0.3 s is enough for it
    // to come round.
    Run(0.3f);
    EXPECT_EQ(car->moveSpeed, 7);
}

TEST_F(CarAITest, AHitByTheTruckStopsItForARandomTimeAndItHonksOnceInItsLife) {
    eng::Object* loop = Road(8, 20);
    CarAI* car = PlaceCar(loop, 0, 0);
    auto* source = car->GetComponent<eng::AudioSource>();
    // The roll gives the upright check further down something to undo.
    car->transform().SetEulerAngles({0, 0, 30});
    HitBy(car, "Player");
    EXPECT_TRUE(car->startStopAI);
    EXPECT_EQ(car->moveSpeed, 0);
    // This stops just short of the horn, due 1.5 s after the hit; the 0.1 s run below carries the
    // clock past it to 1.55 s.
    Run(1.45f);
    EXPECT_EQ(source->oneShotCount(), 0u);
    HitBy(car, "Player");  // a second hit within the wait
    Run(0.1f);
    EXPECT_EQ(source->oneShotCount(), 1u) << "1.5 s after the hit";
    EXPECT_TRUE(car->horn);
    Run(1.5f);
    // The count drops back to 0, so it covers sounds still playing and not a running total. A horn
    // from the second hit would have been due at 1.45 + 1.5 = 2.95 s and would show here, at 3.05
    // s.
    EXPECT_EQ(source->oneShotCount(), 0u) << "the second hit scheduled no horn";
    const Vec3 stoppedAt = car->transform().position();
    // Anywhere from 10 to 20 s after the hit it is upright and on its way again.
    float waited = 0;
    // The cap of 25 s ends the loop if the car never restarts; the upper bound below then fails
    // instead of the test hanging.
    while (car->startStopAI && waited < 25) {
        Run(0.1f);
        waited += 0.1f;
    }
    // The runs before the loop add up to 1.45 + 0.1 + 1.5 = 3.05 s, so this sum is the time since
    // the first hit. The upper limit leaves 0.2 s for polling in steps of 0.1 s.
    EXPECT_GE(waited + 3.05f, 10.0f);
    EXPECT_LE(waited + 3.05f, 20.2f);
    EXPECT_EQ(car->moveSpeed, 7);
    EXPECT_NEAR(car->transform().eulerAngles().z, 0, 1e-3f);
    // The tolerance covers the little way it may drive between restarting and the poll that
    // notices it.
    EXPECT_LT(glm::distance(car->transform().position(), stoppedAt), 0.5f) << "it stood still while it waited";

    // Other bodies do not stop it; back from the pool it never honks again.
    HitBy(car, "Untagged");
    EXPECT_FALSE(car->startStopAI);
    SpawnManager::Despawn(car->object());
    CarAI* again = PlaceCar(loop, 0, 0);
    // The identity matters: source was fetched from the first placement, and the last check reads
    // the horn through it.
    ASSERT_EQ(again, car) << "the pool hands out the same copy";
    HitBy(again, "TruckBody");
    EXPECT_TRUE(again->startStopAI);
    // Two seconds take the clock past the 1.5 s at which a first hit would sound the horn.
    Run(2);
    EXPECT_EQ(source->oneShotCount(), 0u);
}

TEST_F(CarAITest, ARollOfMoreThanFiveDegreesIsSetBackWithinASecond) {
    // Rolls on both sides of the five-degree limit, in both directions, and one far past a right
    // angle.
    const struct {
        float roll;
        bool reset;
    } cases[] = {{10, true}, {-10, true}, {4, false}, {-4, false}, {120, true}};
    eng::Object* loop = Road(8, 20);
    for (const auto& c : cases) {
        CarAI* car = PlaceCar(loop, 0, 0);
        // The wall is 30 m wide because the car is turned by 30 degrees below. Its near face is
        // 3.5 m ahead, so the turned view meets it about 4 m away and 2 m to the side, which would
        // miss a wall 2 m wide.
        eng::Object* ahead = Wall({0, 1, 4}, {30, 2, 1}, "Car", "CarAI");  // keeps it standing
        Run(0.1f);
        car->transform().SetEulerAngles({6, 30, c.roll});
        // Slightly more than a second, so the repeating roll check comes round at least once
        // whatever its phase.
        Run(1.05f);
        const Vec3 e = car->transform().eulerAngles();
        // The signed angle lets a roll of -4 match even where it is reported as 356.
        EXPECT_NEAR(eng::math::SignedAngle180(e.z), c.reset ? 0 : c.roll, 1e-3f) << "roll " << c.roll;
        EXPECT_NEAR(e.x, 6, 1e-3f) << "pitch kept";
        EXPECT_NEAR(e.y, 30, 1e-3f) << "heading kept";
        world.Destroy(ahead);
        SpawnManager::Despawn(car->object());
    }
}

TEST_F(CarAITest, LightsFollowTheNightFlagAndDecorativeCarsKeepTheirOwn) {
    eng::Object* loop = Road(8, 20);
    DayNightCycle::lights = true;
    CarAI* car = PlaceCar(loop, 0, 0);
    EXPECT_TRUE(car->lightsGo->activeSelf()) << "enabled at night";
    DayNightCycle::lights = false;
    // The car is already active, so the changed flag is pushed to it by this call and not by
    // enabling it.
    CarAI::SetAllLights(world);
    EXPECT_FALSE(car->lightsGo->activeSelf());

    // Decorative: starts on its own at its waypoint, is never removed, ignores hits.
    eng::Object* scenery = world.Instantiate(gm->carAIPrefabs[0].get());
    // The fields are filled in while the car is inactive, so that activating it below starts it as
    // a decorative car on waypoint 2, which Road puts at z = 2 * 20.
    scenery->SetActive(false);
    CarAI* deco = scenery->GetComponent<CarAI>();
    deco->garageAi = true;
    deco->wp = loop;
    deco->cWP = 2;
    deco->moveSpeed = 3;
    DayNightCycle::lights = true;
    scenery->SetActive(true);
    EXPECT_FALSE(deco->lightsGo->activeSelf()) << "kept as authored";
    EXPECT_EQ(scenery->transform().position(), Vec3(0, 0, 40)) << "placed on its waypoint";
    EXPECT_EQ(deco->moveSpeed, 3) << "its own speed until the first check";
    // With the activator disabled, nothing removes this car when the camera is far off; the run
    // below, with the camera hundreds of metres away, confirms it.
    EXPECT_FALSE(scenery->GetComponentInChildren<TrafficCarActivator>(true)->enabled());
    HitBy(deco, "Player");
    EXPECT_FALSE(deco->startStopAI);
    CameraAt({500, 10, 500}, {600, 0, 600});
    Run(2);
    EXPECT_TRUE(scenery->activeSelf());
    EXPECT_EQ(deco->moveSpeed, 7);
    // The flag is static, so leaving it on would light the cars of later tests.
    DayNightCycle::lights = false;
}

TEST_F(CarAITest, APooledCarRunsNoTimers) {
    eng::Object* loop = Road(8, 10);
    CameraAt({0, 10, 20}, {0, 0, 30});  // all within the despawn distance
    // Timers that were pending before the cars came are counted first, so the checks below measure
    // the cars alone.
    const size_t before = world.pendingTimerCount();
    std::vector<CarAI*> cars;
    for (int i = 0; i < 5; ++i) cars.push_back(PlaceCar(loop, i, 0));
    Run(1.5f);
    // Five cars with three repeating timers each make 15. Timers that piled up on repeating would
    // show after the 1.5 s run.
    EXPECT_EQ(world.pendingTimerCount(), before + 5 * 3) << "a forward check, a roll check and a removal check each";
    for (CarAI* c : cars) SpawnManager::Despawn(c->object());
    EXPECT_EQ(world.pendingTimerCount(), before);
    Run(1);
    // A second later the count is still the same, so no callback has started a timer again on a
    // pooled car.
    EXPECT_EQ(world.pendingTimerCount(), before);
}

}  // namespace
