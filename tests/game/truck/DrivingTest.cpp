// End to end on the shipped test ground: trucks driven through the shared driving values,
// never moved by hand. Missions 9 to 15 of the test ground are the starts of these runs.
#include "game/truck/PlayerCar.h"

#include "game/missions/Cargo.h"
#include "tests/game/truck/TruckFixture.h"

#include <cstdio>

namespace {

using eng::Vec3;

// Each run number picks the mission whose start faces one obstacle, and goes with the lane of the
// same name below. The straight run has no constant of its own and uses lane 0.
constexpr int32_t kWallRun = 9, kCratesRun = 10, kBarrierRun = 11, kKickerRun = 12, kStraightRun = 14, kRampRun = 15;
constexpr float kWallLane = -40, kCratesLane = -80, kBarrierLane = -120, kKickerLane = -160, kRampLane = 40;
constexpr float kProtection = PlayerCar::kHitProtectionSeconds;

class DrivingTest : public TruckTest {
protected:
    // One hit as the listener saw it. Equal health before and after means that the truck ignored
    // the hit.
    struct Report {
        double time;
        float speed;
        float hpBefore, hpAfter;
    };
    // Hears the controller's hits before the truck does.
    void Spy() {
        // The listener passes the speed on to SetCarDamage itself, so damage still happens and can
        // be read on both sides of the call. The tests call Spy after LoadGround, so that it is
        // set on the vehicle they are about to drive.
        Vehicle().SetCollisionListener([this](float speed, const eng::Collision&) {
            const float before = Car().cCarHp;
            Car().SetCarDamage(speed);
            reports.push_back({world.time().time, speed, before, Car().cCarHp});
        });
    }
    int32_t Lost() const { return CurrentMission().startCargoItemCount - CurrentMission().cargoItemCount; }
    // Full brakes until the truck stands, then two cargo checks' worth of waiting.
    void BrakeAndWait() {
        eng::DriveValues::x = 0;
        eng::DriveValues::y = -1;
        // Speed() is in km/h, so this is close to standstill; the 20 seconds bound the wait.
        Until([&] { return Speed() < 1; }, 20);
        eng::DriveValues::y = 0;
        Seconds(7);
    }
    // This is the cosine of the tilt: 1 when upright, 0 when lying on a side, negative when upside
    // down.
    float Up() const { return Vehicle().transform().up().y; }

    std::vector<Report> reports;
};

TEST_F(DrivingTest, AWallAtTwentyMetresPerSecondCostsFiveHealthAndTwentyCargo) {
    for (int32_t truck : {0, 8}) {
        SCOPED_TRACE("truck " + std::to_string(truck));
        LoadGround(truck, kWallRun);
        reports.clear();
        Spy();
        // The target is in km/h and the reported hit in m/s: 72 / 3.6 = 20. A result above 0 means
        // the condition was met within the 30 seconds.
        ASSERT_GT(DriveUntil(kWallLane, 72, [&] { return !reports.empty(); }, 30), 0);
        const Report hit = reports.front();
        EXPECT_NEAR(hit.speed, 20, 1);
        EXPECT_NEAR(hit.hpBefore - hit.hpAfter, 0.25f * hit.speed, 1e-3);
        // Cargo health loses whole points, with the fraction of the speed dropped: a hit at 19.6
        // m/s leaves 100 - 19 = 81, while the truck itself loses 0.25 * 19.6 = 4.9.
        EXPECT_EQ(CurrentMission().cargoHealth, 100 - static_cast<int32_t>(hit.speed));
        std::printf("truck %d: wall at %.1f m/s, health %.1f, cargo health %d\n", truck, hit.speed, hit.hpAfter,
                    CurrentMission().cargoHealth);
    }
}

TEST_F(DrivingTest, ASecondHitWithinAQuarterSecondIsIgnored) {
    for (int32_t truck : {0, 8}) {
        SCOPED_TRACE("truck " + std::to_string(truck));
        LoadGround(truck, kCratesRun);
        reports.clear();
        Spy();
        DriveUntil(kCratesLane, 72, [&] { return Vehicle().transform().position().z > 60; }, 30);
        ASSERT_GE(reports.size(), 2u) << "the two crates side by side";
        EXPECT_LT(reports[1].time - reports[0].time, kProtection);
        // Time of the last hit that cost health; below 0 there has been none yet, so the first hit
        // has to count.
        double counted = -1;
        for (const Report& r : reports) {
            const bool took = r.hpAfter < r.hpBefore;
            // Cleared by a delayed call on the frame after its 0.25 s, so one frame either way.
            if (counted < 0 || r.time - counted > kProtection + kStep) {
                EXPECT_TRUE(took) << "hit at " << r.time;
            } else if (r.time - counted < kProtection) {
                EXPECT_FALSE(took) << "hit at " << r.time;
            }
            // An ignored hit doesn't restart the window. If a hit counts at 10.00 s, those before
            // 10.25 s must be ignored even when they come in a row, and one later than 10.25 s
            // plus a step must count again.
            if (took) counted = r.time;
        }
    }
}

TEST_F(DrivingTest, HardBrakingFromTopSpeedThrowsTheUpperLayerOffCountedOnce) {
    for (int32_t truck : {0, 8}) {
        SCOPED_TRACE("truck " + std::to_string(truck));
        LoadGround(truck, kStraightRun);
        const int32_t items = CurrentMission().startCargoItemCount;
        ASSERT_EQ(items, 8);
        const float top = Vehicle().maxSpeed;
        // Asking for 10 km/h more than the truck can do keeps the throttle wanted all the way, and
        // 3 km/h below the top counts as having reached it.
        ASSERT_GT(DriveUntil(0, top + 10, [&] { return Speed() > top - 3; }, 40), 0);
        // Checked before the brakes go on, so that any loss found later comes from the braking.
        EXPECT_EQ(Lost(), 0) << "full throttle to top speed keeps the load";
        BrakeAndWait();
        const int32_t lost = Lost();
        EXPECT_GE(lost, 2);
        EXPECT_EQ(LogCount("cargo!!!"), static_cast<size_t>(lost));
        int32_t detached = 0;
        for (const auto& item : Car().cargoList) {
            const float d = glm::distance(item->transform().position(), Car().cargoCP->transform().position());
            const bool off = item->parent() == nullptr;
            detached += off;
            // The link has to hold both ways: an item beyond the lost distance has left its
            // parent, and one within it is still attached.
            EXPECT_EQ(off, d > Cargo::kLostDistance) << item->name() << " at " << d;
        }
        EXPECT_EQ(detached, lost);
        // The further checks in this time meet the same items lying on the ground and must not
        // count or log them again.
        Seconds(6);
        EXPECT_EQ(Lost(), lost) << "each lost item counts once";
        EXPECT_EQ(LogCount("cargo!!!"), static_cast<size_t>(lost));
        std::printf("truck %d: braking from %.0f km/h lost %d of %d\n", truck, top, lost, items);
    }
}

TEST_F(DrivingTest, WithTheCargoBoostHardBrakingLosesNothing) {
    LoadGround(0, kStraightRun, true);
    // Seats are kept in local coordinates, so the truck's own travel drops out of the comparison
    // at the end.
    std::vector<Vec3> seats;
    for (const auto& item : Car().cargoList) {
        EXPECT_TRUE(item->GetComponent<eng::RigidBody>()->isKinematic());
        EXPECT_FALSE(item->GetComponent<eng::BoxCollider>()->enabled());
        seats.push_back(item->transform().localPosition());
    }
    const float top = Vehicle().maxSpeed;
    DriveUntil(0, top + 10, [&] { return Speed() > top - 3; }, 40);
    BrakeAndWait();
    EXPECT_EQ(Lost(), 0);
    EXPECT_EQ(LogCount("cargo!!!"), 0u);
    for (size_t i = 0; i < seats.size(); ++i)
        EXPECT_LT(glm::distance(Car().cargoList[i]->transform().localPosition(), seats[i]), 1e-3f);
}

TEST_F(DrivingTest, ACrashOrARollThrowsCargoOff) {
    const struct {
        const char* what;
        int32_t truck, run;
        float lane, kmh;
        bool rolls;
    } cases[] = {{"low barrier", 0, kBarrierRun, kBarrierLane, 72, false},
                 {"launch wedge", 4, kKickerRun, kKickerLane, 70, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadGround(c.truck, c.run);
        // Keeps the smallest cosine of tilt seen while driving and while rolling out. A value of
        // 0.3 is a tilt of about 72.5 degrees, and a truck that lands on its wheels again still
        // shows that it tipped.
        float lowestUp = 1;
        DriveUntil(c.lane, c.kmh, [&] {
            lowestUp = std::min(lowestUp, Up());
            return Vehicle().transform().position().z > 104;
        }, 30);
        eng::DriveValues::x = eng::DriveValues::y = 0;
        // The condition is never met, so this runs for the full 7 seconds and serves to sample the
        // tilt on each step.
        Until([&] {
            lowestUp = std::min(lowestUp, Up());
            return false;
        }, 7);
        EXPECT_GE(Lost(), 1);
        if (c.rolls) {
            EXPECT_LT(lowestUp, 0.3f) << "tipped past 70 degrees";
        }
        std::printf("%s: lost %d of %d\n", c.what, Lost(), CurrentMission().startCargoItemCount);
    }
}

// The two assists on the 14-degree ramp at full throttle, against runs without each.
TEST_F(DrivingTest, OnTheRampTheDampingHoldsTheClimbAndThePushSpeedsItUp) {
    struct Climb {
        // Stays at -1 when the plateau isn't reached within the limit, which the assertions below
        // turn into a failure.
        float seconds = -1;  // from the foot to the plateau
        float fastestRise = 0;  // on the steep part, once on it for a second
    };
    auto climb = [&](float velocityYReduce, float accelerationAngle) {
        // The ground is loaded afresh for each climb, and the two settings go in afterwards so
        // that they land on the truck about to be driven.
        LoadGround(0, kRampRun);
        Car().velocityYReduce = velocityYReduce;
        Car().accelerationAngle = accelerationAngle;
        Climb out;
        double foot = -1, steep = -1;  // game times it reached the foot and the steep part
        const float limit = 60;
        DriveUntil(kRampLane, 200, [&] {
            const Vec3 p = Vehicle().transform().position();
            const double now = world.time().time;
            if (foot < 0 && p.z > 0) foot = now;
            // Euler angles read from 0 to 360, so a nose-up pitch of 14 degrees arrives as 346 and
            // has to become -14 before it is compared with -12.
            float pitch = Vehicle().transform().eulerAngles().x;
            if (pitch > 180) pitch -= 360;
            if (pitch < -12 && steep < 0) steep = now;
            // The first second on the steep part is left out, so the speed carried in from the
            // flat doesn't count as the rise.
            if (steep > 0 && now - steep > 1 && pitch < -12)
                out.fastestRise = std::max(out.fastestRise, Vehicle().Rigid()->velocity().y);
            if (p.y > 8.5f) out.seconds = static_cast<float>(now - foot);
            return out.seconds > 0;
        }, limit);
        return out;
    };
    const Climb both = climb(0.7f, -7);
    // The 1000 takes the damping out of play, and the -90 below does the same for the push; in
    // each run the other assist keeps its value from the first climb.
    const Climb noDamping = climb(1000, -7);
    const Climb noPush = climb(0.7f, -90);
    std::printf("climb: %.1f s (rise %.2f m/s); without damping %.1f s (%.2f); without push %.1f s (%.2f)\n",
                both.seconds, both.fastestRise, noDamping.seconds, noDamping.fastestRise, noPush.seconds,
                noPush.fastestRise);
    ASSERT_GT(both.seconds, 0);
    ASSERT_GT(noPush.seconds, 0);
    EXPECT_LT(both.fastestRise, noDamping.fastestRise / 2) << "the damping holds the truck's rise down";
    EXPECT_LT(both.seconds, noPush.seconds - 1) << "the push gets it up sooner";
}

TEST_F(DrivingTest, EveryTruckClimbsTheRampWithItsLoad) {
    for (int32_t truck = 0; truck < 9; ++truck) {
        SCOPED_TRACE("truck " + std::to_string(truck));
        LoadGround(truck, kRampRun);
        // The height of 8.5 marks the plateau, as in the climb comparison.
        const float seconds = DriveUntil(kRampLane, 40, [&] { return Vehicle().transform().position().y > 8.5f; }, 60);
        EXPECT_GT(seconds, 0);
        EXPECT_EQ(Lost(), 0);
        std::printf("truck %d: up the ramp in %.1f s\n", truck, seconds);
    }
}

TEST_F(DrivingTest, TheStopHoldsTheTruckForOneRealSecond) {
    // The second scale is that of a nearly frozen game. Counted in scaled time the one-second hold
    // would need some 600,000 frames, so about 60 frames in both cases shows that it runs on real
    // time.
    for (float scale : {1.0f, 0.0001f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        LoadGround(0, kStraightRun);
        DriveUntil(0, 60, [&] { return Speed() > 50; }, 20);
        eng::DriveValues::y = 1;  // still on the throttle
        world.SetTimeScale(scale);
        Car().StopCar();
        const Vec3 at = Vehicle().transform().position();
        int frames = 0;
        // The cap of 200 frames turns a hold that doesn't end into a failed count instead of an
        // endless loop.
        for (; Car().IsRoutineRunning("StopCar") && frames < 200; ++frames) {
            world.Step(1.0f / 60);
            EXPECT_LT(std::abs(Speed()), 1) << "frame " << frames;
        }
        EXPECT_NEAR(frames, 60, 2);
        // The speed check alone would let a slow creep through, so the distance covered during the
        // whole hold is limited too.
        EXPECT_LT(glm::distance(Vehicle().transform().position(), at), 0.5f);
    }
}

}  // namespace
