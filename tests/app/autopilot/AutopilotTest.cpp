/*
 * Drives a simulated truck with the autopilot on board and judges each trip by position, speed and
 * the static DriveValues through which pilot and truck are joined. A test calls Board first,
 * because that creates the truck and the pilot, then gives a route or target, steps the rig and
 * reads the outcome. Drive samples the trip after every step, and ExpectParkedAt checks the halt
 * that follows. The values are static and would outlive a test, so the fixture resets them on both
 * sides.
 */
#include "app/Autopilot.h"

#include "tests/engine/vehicle/VehicleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace app {
namespace {

using eng::DriveValues;
using eng::Vec3;
using eng::VehicleController;
using eng::test::Rig;
using eng::test::TruckSetup;

// Height is left out, so how high the truck's origin rides above the ground does not count against
// route points given at y = 0.
float FlatDistance(const Vec3& a, const Vec3& b) { return glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)); }

// A truck on the shared driving values with an autopilot on board, on open ground.
class AutopilotTest : public ::testing::Test {
protected:
    void SetUp() override { eng::test::ResetDriveValues(); }
    void TearDown() override { eng::test::ResetDriveValues(); }

    // Fills in truck and pilot, which stay null until then. The closing second lets the truck
    // settle before a route is given.
    void Board(const TruckSetup& setup = eng::test::kLight) {
        rig.Ground();
        truck = rig.Truck(setup);
        truck->inputSource = eng::VehicleInputSource::Shared;
        pilot = truck->object()->AddComponent<Autopilot>();
        rig.Seconds(1);
    }

    struct Trip {
        float seconds = -1;  // until it arrived; negative if it never did
        float fastest = 0;
        float slowest = 0;   // most negative speed (backing up)
        std::vector<float> closest;       // nearest approach to each route point
        std::vector<float> speedNearest;  // km/h at that approach
    };

    // Steps until arrival or until the limit runs out, counting each step as 0.02 s: a limit of 40
    // allows about 2000 steps, and arrival on step 500 gives 10 s. Running out leaves seconds at
    // -1, which the tests read as "never arrived".
    Trip Drive(std::vector<Vec3> route, float limit) {
        Trip trip;
        // The huge starting distance makes the first step count as the nearest so far, so
        // speedNearest holds a measured speed from then on.
        trip.closest.assign(route.size(), 1e9f);
        trip.speedNearest.assign(route.size(), 0);
        pilot->SetRoute(route);
        for (int i = 1; i <= static_cast<int>(limit / 0.02f) && !pilot->arrived(); ++i) {
            rig.Steps(1);
            const Vec3 at = truck->transform().position();
            trip.fastest = std::max(trip.fastest, truck->Speed());
            trip.slowest = std::min(trip.slowest, truck->Speed());
            for (size_t k = 0; k < route.size(); ++k) {
                const float d = FlatDistance(at, route[k]);
                if (d < trip.closest[k]) {
                    trip.closest[k] = d;
                    trip.speedNearest[k] = truck->Speed();
                }
            }
            if (pilot->arrived()) trip.seconds = static_cast<float>(i) * 0.02f;
        }
        return trip;
    }

    // After arriving: standing still with the handbrake on, inside the radius.
    void ExpectParkedAt(const Vec3& goal) {
        // Drive returns on the very step that arrived() turns true, so the truck gets time to come
        // to rest first.
        rig.Seconds(3);
        EXPECT_LT(std::abs(truck->Speed()), 0.5f);
        EXPECT_EQ(DriveValues::h, 1);
        EXPECT_EQ(DriveValues::y, 0);
        EXPECT_LT(FlatDistance(truck->transform().position(), goal), pilot->arrivalRadius);
    }

    Rig rig;
    VehicleController* truck = nullptr;
    Autopilot* pilot = nullptr;
};

class PointTest : public AutopilotTest, public ::testing::WithParamInterface<TruckSetup> {};

TEST_P(PointTest, DrivesToAPointHundredMetresAwayAndStopsThere) {
    Board(GetParam());
    const Vec3 goal{60, 0, 80};  // 100 m, off to the right of its heading
    const Trip trip = Drive({goal}, 40);
    EXPECT_GT(trip.seconds, 0) << "never arrived";
    EXPECT_LT(trip.seconds, 20);
    EXPECT_LE(trip.fastest, pilot->speedLimit + 2);
    // The two speed bounds work as a pair: overshooting by more than 2 km/h fails, and so does
    // crawling all the way to be on time.
    EXPECT_GT(trip.fastest, pilot->speedLimit - 8) << "uses the road it has";
    EXPECT_TRUE(pilot->arrived());
    ExpectParkedAt(goal);
}

// The name becomes part of the test's name, so each setup needs a unique one made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Trucks, PointTest, ::testing::Values(eng::test::kLight, eng::test::kHeavy),
                         [](const auto& p) { return p.param.name; });

TEST_F(AutopilotTest, DrivesRoundASquareSlowingForEachCorner) {
    Board(eng::test::kHeavy);
    // The last point is also the starting place, so being near the goal is not enough: the corners
    // must be passed in between.
    const std::vector<Vec3> square{{0, 0, 60}, {60, 0, 60}, {60, 0, 0}, {0, 0, 0}};
    const Trip trip = Drive(square, 60);
    EXPECT_GT(trip.seconds, 0) << "never arrived";
    EXPECT_LT(trip.seconds, 40);
    // Leaves out the last point, where the truck parks instead of driving through.
    for (size_t k = 0; k + 1 < square.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_LT(trip.closest[k], pilot->waypointRadius) << "goes round the corner, not past it";
        EXPECT_LT(trip.speedNearest[k], pilot->cornerSpeed + 12) << "km/h through the corner";
    }
    EXPECT_GT(trip.fastest, pilot->speedLimit - 10) << "speeds up again between corners";
    // The index stays on the last of the four points and does not run past the end.
    EXPECT_EQ(pilot->waypoint(), 3);
    ExpectParkedAt(square.back());
}

TEST_F(AutopilotTest, KeepsToItsSpeedLimit) {
    Board();
    pilot->speedLimit = 30;
    // 150 m at 30 km/h takes 18 s, so 40 s leaves room for pulling away and braking.
    const Trip trip = Drive({{0, 0, 150}}, 40);
    EXPECT_GT(trip.seconds, 0);
    EXPECT_LE(trip.fastest, 32);
    EXPECT_GT(trip.fastest, 26);
}

TEST_F(AutopilotTest, BacksUpAndTriesAgainWhenStuck) {
    Board();
    rig.Wall({0, 1.5f, 3.3f}, {40, 3, 1});  // right in front of its nose
    // The goal's z of 1 is short of the wall at 3.3, so the truck has to make room by reversing
    // before it can turn towards it.
    const Vec3 goal{20, 0, 1};                // off to the right, on this side of the wall
    const Trip trip = Drive({goal}, 30);
    EXPECT_GE(pilot->retries(), 1);
    EXPECT_LT(trip.slowest, -5) << "backed up";
    EXPECT_GT(trip.seconds, 0) << "got out and arrived";
    ExpectParkedAt(goal);
}

TEST_F(AutopilotTest, DrivesOnlyThroughTheSharedValues) {
    Board();
    truck->inputSource = eng::VehicleInputSource::None;  // the truck no longer listens
    const Vec3 start = truck->transform().position();
    pilot->SetTarget({0, 0, 50});
    // Checked early, while the pilot still tries to go forward; the three seconds after it are
    // long enough for it to decide it is stuck.
    rig.Seconds(1);
    EXPECT_GT(DriveValues::y, 0.5f) << "it asks for throttle";
    rig.Seconds(3);
    EXPECT_GE(pilot->retries(), 1) << "and, getting nowhere, for reverse";
    EXPECT_LT(glm::distance(truck->transform().position(), start), 0.05f) << "but never moves the truck itself";

    truck->inputSource = eng::VehicleInputSource::Shared;
    rig.Seconds(2);
    EXPECT_GT(truck->Speed(), 10);
    pilot->Stop();
    rig.Seconds(4);
    EXPECT_LT(std::abs(truck->Speed()), 0.5f);
    EXPECT_EQ(DriveValues::h, 1) << "holds it with the handbrake";
    EXPECT_FALSE(truck->reversing()) << "braking to a halt does not back up";

    pilot->SetEnabled(false);
    // No step runs between SetEnabled and these checks, so the release has to happen inside that
    // call. Otherwise the static values would go on driving the truck with the pilot switched off.
    EXPECT_EQ(DriveValues::x, 0);
    EXPECT_EQ(DriveValues::y, 0);
    EXPECT_EQ(DriveValues::h, 0) << "lets go of the controls";
}

}  // namespace
}  // namespace app
