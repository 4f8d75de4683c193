/*
 * Checks when spawn points and parking slots put cars out and take them back as the camera's
 * distance and view change. Tests build a road or a parking place, set the camera, run just past a
 * one-second check and count the active cars. A spawn point and its car refer to each other: the
 * point stops checking while its car is out, and resumes when the car returns to the pool. Cases
 * within one test share the world, so they clear up before the next begins.
 */
#include "game/world/TrafficSlot.h"
#include "game/world/TrafficSpawnSeeder.h"
#include "tests/game/world/TrafficFixture.h"

namespace {

using eng::Vec3;

class TrafficPopulationTest : public TrafficTest {
protected:
    // A spawn point on waypoint 4 of a road along +z (at z = 40), started.
    TrafficSpawnPoint* PointOnRoad(eng::Object*& road) {
        // The road goes back to the caller, who destroys it together with the point on it. The
        // step lets the point start, so the first check falls about a second after this call.
        road = Road(10, 10);
        auto* p = road->children()[4]->AddComponent<TrafficSpawnPoint>();
        world.Step(kFrame);
        return p;
    }
    size_t CarCount() const { return Cars().size(); }
};

TEST_F(TrafficPopulationTest, ASpawnPointPlacesACarOnlyOutOfSightInItsBands) {
    // The point stands at (0, 0, 40); the camera sits at a distance from it, 10 m up, and
    // looks either at it or away from it.
    const struct {
        const char* what;
        // Measured horizontally. With the camera 10 m up, the real distances for 30, 40, 60 and 70
        // are about 31.6, 41.2, 60.8 and 70.7 m.
        float distance;
        bool looking;
        bool wall;     // a building between the point and the camera
        bool carOnIt;  // a traffic car already stands on the spot
        bool placed;
    } cases[] = {
        {"too near, off screen", 30, false, false, false, false},
        {"near, on screen, in sight", 40, true, false, false, false},
        {"near, behind the camera", 40, false, false, false, true},
        {"near, on screen, behind a building", 40, true, true, false, true},
        {"near, behind the camera, spot taken", 40, false, false, true, false},
        {"far, on screen, in sight", 60, true, false, false, false},
        {"far, behind the camera, in sight", 60, false, false, false, false},
        {"far, on screen, behind a building", 60, true, true, false, true},
        {"beyond the despawn distance, hidden", 70, false, true, false, false},
    };
    // In the near band it is enough that the spot is off screen or hidden. In the far band it must
    // be hidden by something: merely being behind the camera does not do. Outside both bands, or
    // with the spot taken, nothing is placed.
    for (const auto& c : cases) {
        eng::Object* road = nullptr;
        TrafficSpawnPoint* p = PointOnRoad(road);
        const Vec3 spot(0, 0, 40);
        const Vec3 cam = spot + Vec3(c.distance, 10, 0);
        CameraAt(cam, c.looking ? spot : cam + Vec3(10, 0, 0));
        std::vector<eng::Object*> extra;
        // The wall stands halfway and reaches from y = -3 to 9. The line of sight from 10 m down
        // to the ground passes there at 5 m, so it is blocked.
        if (c.wall) extra.push_back(Wall(spot + Vec3(c.distance / 2, 3, 0), {1, 12, 30}));
        // The parked box has the traffic tag but no CarAI component, so it blocks the spot without
        // being counted as a car.
        if (c.carOnIt) extra.push_back(Wall(spot + Vec3(0.8f, 0.5f, 0.6f), {1.8f, 1, 4}, "Parked", "CarAI"));
        Run(1.05f);
        const size_t cars = CarCount();
        EXPECT_EQ(cars, c.placed ? 1u : 0u) << c.what;
        EXPECT_EQ(p->activeAI, c.placed) << c.what;
        EXPECT_NEAR(p->d, glm::length(Vec3(c.distance, 10, 0)), 1e-3f) << c.what;
        if (c.placed && cars == 1) {
            CarAI* car = Cars()[0];
            EXPECT_EQ(car->carSpawnerScript.get(), p);
            EXPECT_EQ(car->wp.get(), road);
            EXPECT_EQ(car->cWP, 5) << c.what << ": placed 2 m up on waypoint 4, so already heading for 5";
            EXPECT_FALSE(p->IsInvoking("CheckAI")) << "it sleeps while its car is out";
            // Returned to the pool before the road goes, so that the next case counts just its own
            // car.
            SpawnManager::Despawn(car->object());
        } else {
            EXPECT_TRUE(p->IsInvoking("CheckAI")) << c.what;
        }
        for (eng::Object* o : extra) world.Destroy(o);
        world.Destroy(road);
        world.Step(kFrame);
    }
}

TEST_F(TrafficPopulationTest, FarAwayTheChecksBackOffToOncePerDistanceOverAHundredMetres) {
    const struct {
        float distance;
        // The distance divided by 100, held to 1..10 s: 80 m would give 0.8 and becomes 1, 500 m
        // gives 5, 2000 m would give 20 and becomes 10.
        float period;
    } cases[] = {{80, 1}, {500, 5}, {2000, 10}};
    for (const auto& c : cases) {
        eng::Object* road = nullptr;
        TrafficSpawnPoint* p = PointOnRoad(road);
        CameraAt(Vec3(c.distance, 0, 40), Vec3(c.distance + 10, 0, 40));
        Run(1.02f);  // the first check
        ASSERT_NEAR(p->d, c.distance, 1e-2f);
        // Moving the camera by 1 m makes a check visible, because d keeps its old value until the
        // next one runs.
        CameraAt(Vec3(c.distance + 1, 0, 40), Vec3(c.distance + 10, 0, 40));
        // The first check was at about 1 s and the clock is at 1.02 s. For a period of 5 s this
        // stops at 5.92 s, just before the check due at 6 s, and the next 0.2 s pass it.
        Run(c.period - 0.1f);
        EXPECT_NEAR(p->d, c.distance, 1e-2f) << "not checked again before " << c.period << " s";
        Run(0.2f);
        EXPECT_NEAR(p->d, c.distance + 1, 1e-2f) << "checked again after " << c.period << " s";
        world.Destroy(road);
        world.Step(kFrame);
    }
}

TEST_F(TrafficPopulationTest, TheSeederTurnsEveryFourthWaypointButTheFirstIntoASpawnPoint) {
    eng::Object* road = Road(10, 10);
    // Added before the first step, so the seeder starts with all ten waypoints in place. Of 0 to 9
    // the multiples of four are 0, 4 and 8, and 0 is left out.
    road->AddComponent<TrafficSpawnSeeder>();
    world.Step(kFrame);
    std::vector<int> points;
    for (size_t i = 0; i < road->children().size(); ++i)
        if (road->children()[i]->GetComponent<TrafficSpawnPoint>()) points.push_back(static_cast<int>(i));
    EXPECT_EQ(points, (std::vector<int>{4, 8}));
}

TEST_F(TrafficPopulationTest, ACarFarFromTheCameraGoesBackToThePoolAndItsSpawnPointPlacesTheNextAtOnce) {
    eng::Object* road = nullptr;
    TrafficSpawnPoint* p = PointOnRoad(road);
    CameraAt({40, 10, 40}, {80, 10, 40});  // 40 m away, looking away
    Run(1.05f);
    ASSERT_EQ(CarCount(), 1u);
    CarAI* car = Cars()[0];
    // Speed and target are both cleared so that the car stays where it is put until the distance
    // check takes it back.
    car->moveSpeed = 0;
    car->transform().SetPosition({-30, 0, 40});  // 70 m from the camera
    car->GetComponent<CarAI>()->target = nullptr;  // and kept there
    // The test waits on the same pointer, since the pool hands the same car out again. The goal is
    // 2 m above the waypoint, the height at which cars are placed.
    ASSERT_TRUE(RunUntil(1.1f, [&] { return glm::distance(car->transform().position(), Vec3(0, 2, 40)) < 0.5f; }))
        << "taken back and placed again on the spot in the same step";
    EXPECT_TRUE(car->object()->activeInHierarchy());
    EXPECT_EQ(CarCount(), 1u);
    EXPECT_EQ(car->carSpawnerScript.get(), p);

    // A car that moves beyond 65 m goes back to the pool; one within stays.
    CameraAt({0, 10, 104}, {0, 10, 200});  // the spawn point is 64.8 m away: it stays asleep
    // Placing the car again gave it a target, so it has to be cleared a second time.
    car->target = nullptr;
    car->transform().SetPosition({0, 0, 40});
    Run(1.1f);
    EXPECT_TRUE(car->object()->activeInHierarchy()) << "64.8 m away";
    car->transform().SetPosition({0, 0, 38});
    Run(1.1f);
    EXPECT_FALSE(car->object()->activeInHierarchy()) << "66.8 m away";
    // No replacement appears: the spawn point is in the far band and nothing hides it, so looking
    // away is not enough.
    EXPECT_EQ(CarCount(), 0u);
}

TEST_F(TrafficPopulationTest, AParkingSlotHoldsOneStandingCarWithinFiftyFiveMetres) {
    eng::Object* place = world.CreateObject("ParkingSlot0");
    place->transform().SetPosition({0, 0.24f, 0});
    place->transform().SetEulerAngles({0, 90, 0});
    auto* slot = world.CreateObject("Slot", place)->AddComponent<TrafficSlot>();
    // 54 m across and 10 m up is about 54.9 m, just inside the 55 m limit.
    CameraAt({54, 10, 0}, {0, 0, 0});
    Run(1.05f);
    ASSERT_EQ(slot->object()->parent(), nullptr) << "detached, so it checks while the place is off";
    ASSERT_TRUE(slot->cObj);
    eng::Object* car = slot->cObj.get();
    EXPECT_EQ(car->parent(), place);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90, 1e-3f) << "facing into the bay";
    Run(3);
    EXPECT_LT(glm::distance(car->transform().position(), Vec3(0, 0.24f, 0)), 1e-3f) << "it stands still";

    // Out past 55 m and back: emptied once and filled once per crossing.
    const float xs[] = {54.0f, 56.0f, 57.0f, 54.5f, 53.0f, 56.5f};
    // The limit is crossed outwards at 56, inwards at 54.5 and outwards again at 56.5. The
    // readings at 57 and 53 repeat a state and must change nothing.
    const bool filled[] = {true, false, false, true, true, false};
    int fills = 0;
    eng::Object* last = car;
    for (size_t i = 0; i < std::size(xs); ++i) {
        // Solves for the x that gives the wanted distance with the camera 10 m up: for 54 m it is
        // the root of 2916 - 100, about 53.1.
        camera->transform().SetPosition({std::sqrt(xs[i] * xs[i] - 100), 10, 0});
        Run(1);
        EXPECT_EQ(slot->activeAI, filled[i]) << xs[i] << " m";
        EXPECT_EQ(place->activeSelf(), filled[i]);
        // A fill counts when the slot holds a different car than at the previous reading. That
        // happens at 54.5 m; at 53 m the car is still the same one.
        if (filled[i] && slot->cObj.get() != last) ++fills;
        last = slot->cObj.get();
    }
    EXPECT_EQ(fills, 1) << "one new car for the one crossing inwards";
    EXPECT_EQ(CarCount(), 0u);
}

}  // namespace
