/*
 * Drives simulated trucks through acceleration, braking, steering, slopes, crashes and tuning
 * changes and checks how they behave. The usual path is to build a Rig with ground and obstacles,
 * put a truck on it, let it settle for a second, set the input or a velocity, step the world and
 * read speed, pose, gear or wheel state back. Input set once stays in force over the steps that
 * follow. The gearbox test needs no world and feeds wheel speeds straight to a Gearbox.
 */
#include "VehicleFixture.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/vehicle/Gearbox.h"
#include "engine/vehicle/VehicleTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace eng::test {
namespace {

// Factor from km/h to m/s: 72 km/h times this gives 20 m/s.
constexpr float kKmh = 1 / 3.6f;

// Yaw in degrees, which wraps. Callers therefore compare headings through DeltaAngle or
// SignedAngle180, where 359 reads as -1.
float Heading(const VehicleController* v) { return v->transform().eulerAngles().y; }

// Settles a truck on its springs, then gives it `kmh` straight ahead.
void Launch(Rig& rig, VehicleController* v, float kmh) {
    rig.Seconds(1);
    // Overwrites the whole velocity, so nothing of an earlier motion is left over and Launch can
    // be called again on a moving truck, as the steering lock test does.
    v->Rigid()->SetVelocity(v->transform().forward() * (kmh * kKmh));
}

// DriveValues are statics that outlive every Rig, and the input source test writes them. Resetting
// on both sides keeps that input from driving another test's truck.
class VehicleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDriveValues(); }
    void TearDown() override { ResetDriveValues(); }
};

// ---------------------------------------------------------------- engine and gearbox

TEST(GearboxTest, ShiftsUpWithSpeedDownWhenSlowingAndCutsAtTheLimiter) {
    const std::vector<float> gears{3.0f, 2.0f, 1.0f};
    const EngineSettings s{.torque = 400, .minRPM = 1000, .maxRPM = 6000, .gearRatios = gears, .reverseRatio = 3, .finalDriveRatio = 4};
    Gearbox box;
    // Wheel spin in rad/s; gear 1 turns the engine at spin * 3 * 4 * 60 / 2pi rpm. Up
    // past 90 % of the limit, down once the lower gear would stay under 70 %.
    struct Case {
        float spin;
        int gear;
    } cases[] = {{0, 1}, {40, 1}, {60, 2}, {100, 3}, {170, 3}, {40, 2}, {20, 1}};
    // One box runs through the cases in order, so each starts in the gear the last one left. Spin
    // 40 shows it: going up, first gear turns at about 4584 rpm, under the 5400 for a shift, and
    // stays. Coming down from third, second gives 3056 rpm, but first would give 4584, over the
    // 4200 allowed, so the box stops in second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin);
        const float torque = box.WheelTorque(s, c.spin, 1, false);
        EXPECT_EQ(box.gear(), c.gear);
        EXPECT_GE(box.rpm(), s.minRPM);
        // Spin 170 is the case past the limit: third is the top gear, and 170 * 1 * 4 * 60 / 2pi
        // asks for about 6494 rpm, over 6000.
        EXPECT_EQ(torque > 0, box.rpm() < s.maxRPM) << "the limiter cuts the torque";
    }
    EXPECT_EQ(box.WheelTorque(s, 20, 0, false), 0) << "no pedal, no torque";
    EXPECT_GT(box.WheelTorque(s, 5, 1, true), 0);
    EXPECT_EQ(box.gear(), -1);
    EXPECT_GT(box.WheelTorque(s, 5, 1, false), 0);
    EXPECT_EQ(box.gear(), 1) << "leaving reverse starts in first";
}

// ---------------------------------------------------------------- driving

struct AccelerationCase {
    TruckSetup truck;
    int substeps;
};

// Runs the same sprint for both trucks at one substep and for the light one also at four, all with
// the same limits, so the outcome must not hang on the substep count.
class AccelerationTest : public VehicleTest, public ::testing::WithParamInterface<AccelerationCase> {};

TEST_P(AccelerationTest, ReachesSixtyInAFewSeconds) {
    Rig rig;
    rig.physics.SetSubsteps(GetParam().substeps);
    rig.Ground();
    VehicleController* v = rig.Truck(GetParam().truck);
    rig.Seconds(1);
    v->SetInput(0, 1, 0);
    const float t = rig.Until([v] { return v->Speed() >= 60; }, 12);
    // Both ends count: a truck that leaps to 60 km/h in under 3 s is as wrong as one that needs
    // more than 9.
    EXPECT_GE(t, 3);
    EXPECT_LE(t, 9);
    EXPECT_NEAR(v->transform().position().x, 0, 0.1f) << "drives straight";
    EXPECT_GT(v->engineRPM(), v->minEngineRPM);
}

// The substep count is part of the test name, as in light_substeps4, because the light truck
// appears twice and gtest refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(Trucks, AccelerationTest,
                         ::testing::Values(AccelerationCase{kLight, 1}, AccelerationCase{kHeavy, 1}, AccelerationCase{kLight, 4}),
                         [](const auto& p) { return p.param.truck.name + "_substeps" + std::to_string(p.param.substeps); });

TEST_F(VehicleTest, TopSpeedIsReachedButNeverExceeded) {
    // Each setup is taken by value, since its top speed is changed before the truck is built from
    // it.
    for (TruckSetup s : {kLight, kHeavy}) {
        SCOPED_TRACE(s.name);
        s.maxSpeed = s.name == "light" ? 90.0f : 160.0f;
        Rig rig;
        rig.Ground();
        VehicleController* v = rig.Truck(s);
        rig.Seconds(1);
        v->SetInput(0, 1, 0);
        float fastest = 0;
        // 1500 steps of 0.02 s make 30 s. The peak is taken after each step, so even a brief
        // overshoot fails, while the last speed shows that the truck really gets near its limit.
        for (int i = 0; i < 1500; ++i) {
            rig.Steps(1);
            fastest = std::max(fastest, v->Speed());
        }
        EXPECT_LE(fastest, s.maxSpeed + 0.5f);
        EXPECT_GT(v->Speed(), s.maxSpeed - 5);
    }
}

TEST_F(VehicleTest, BrakeHeldAtAStandstillReversesAndThrottleDrivesOnAgain) {
    Rig rig;
    rig.Ground();
    VehicleController* v = rig.Truck(kLight);
    v->maxReverseSpeed = 20;
    Launch(rig, v, 30);
    // The same -1 means brake while the truck rolls forward and reverse drive once it has stopped.
    v->SetInput(0, -1, 0);
    // Braking from speed stops first: no reverse gear while still rolling forward.
    while (v->Speed() > 2.5f) {
        rig.Steps(1);
        ASSERT_FALSE(v->reversing()) << "at " << v->Speed() << " km/h";
    }
    // Below 2.5 km/h the change to reverse may come at any step, so it is no longer ruled out. Six
    // seconds leave time to stop and then gather speed backwards.
    rig.Seconds(6);
    EXPECT_TRUE(v->reversing());
    EXPECT_EQ(v->gear(), -1);
    EXPECT_LT(v->Speed(), -15) << "signed speed is negative backwards";
    EXPECT_GE(v->Speed(), -20.5f) << "reverse has its own top speed";
    EXPECT_LT(glm::dot(v->Rigid()->velocity(), v->transform().forward()), 0);

    v->SetInput(0, 1, 0);  // the throttle brakes the backward roll, then drives forward
    EXPECT_GT(rig.Until([v] { return v->Speed() > 10; }, 8), 0);
    EXPECT_FALSE(v->reversing());
    EXPECT_GE(v->gear(), 1);
}

class TruckTest : public VehicleTest, public ::testing::WithParamInterface<TruckSetup> {};

TEST_P(TruckTest, FullLockAtFortyTurnsWithoutRollingOverThanksToTheLowCentre) {
    // The second run is the counter-check: without the shift the same turn must tip the truck,
    // which proves that the turn is hard enough for the first run to mean something.
    for (bool lowCentre : {true, false}) {
        SCOPED_TRACE(lowCentre ? "low centre of mass" : "centre of mass of the colliders");
        Rig rig;
        rig.Ground();
        VehicleController* v = rig.Truck(GetParam());
        if (!lowCentre) v->centerOfMassShift = Vec3(0);
        Launch(rig, v, 40);
        v->SetInput(1, 0.5f, 0);
        float lowestUp = 1, turned = 0, heading = Heading(v);
        for (int i = 0; i < 250; ++i) {
            rig.Steps(1);
            // The y of the up vector is the cosine of the tilt: 1 when level, 0.95 at about 18
            // degrees, 0.5 at 60. Keeping the lowest also catches a truck that rolls and lands on
            // its wheels again.
            lowestUp = std::min(lowestUp, v->transform().up().y);
            // Summing the change of each step lets the total go past 180, which the difference
            // between first and last heading could not show. A step from 350 to 10 adds 20.
            turned += math::DeltaAngle(heading, Heading(v));
            heading = Heading(v);
        }
        if (lowCentre) {
            EXPECT_GT(lowestUp, 0.95f) << "leans a few degrees at most";
            EXPECT_GT(turned, 180) << "turns right, round a tight circle";
        } else {
            EXPECT_LT(lowestUp, 0.5f) << "this test's pickup tips over without the low centre";
        }
    }
}

TEST_P(TruckTest, ClimbsTheFourteenDegreeRampToTheTop) {
    Rig rig;
    rig.Ground();
    const float top = rig.Ramp(20, 30, 14, 40);
    VehicleController* v = rig.Truck(GetParam());
    rig.Seconds(1);
    v->SetInput(0, 1, 0);
    // Both conditions are needed: a truck passing beside the ramp at ground level would meet z >
    // 60, and one that bounced up short of the end would meet the height.
    const float t = rig.Until([&] {
        const Vec3 p = v->transform().position();
        return p.z > 60 && p.y > top;
    }, 15);
    EXPECT_GT(t, 0) << "still at z " << v->transform().position().z << ", y " << v->transform().position().y;
    EXPECT_GT(v->transform().up().y, 0.95f);
}

TEST_P(TruckTest, HardBrakeFromHundredStopsShortAndStraight) {
    Rig rig;
    rig.Ground();
    VehicleController* v = rig.Truck(GetParam());
    Launch(rig, v, 100);
    rig.Steps(1);
    const Vec3 start = v->transform().position();
    v->SetInput(0, -1, 0);
    // The wait ends as soon as the truck has all but stopped, because the held brake would next
    // drive it backwards and shorten the measured distance.
    const float t = rig.Until([v] { return v->Speed() < 0.5f; }, 10);
    const Vec3 end = v->transform().position();
    EXPECT_GT(t, 0);
    EXPECT_LT(t, 4.5f);
    // 100 km/h is 27.8 m/s, so stopping within 55 m takes a mean deceleration of at least 27.8² /
    // (2 * 55), about 7 m/s².
    EXPECT_LT(end.z - start.z, 55) << "metres to stop";
    EXPECT_NEAR(end.x, start.x, 0.3f);
    EXPECT_NEAR(math::SignedAngle180(Heading(v)), 0, 2);
}

TEST_P(TruckTest, HandbrakeHoldsItOnTheRamp) {
    Rig rig;
    rig.Ground();
    const float slope = 14;
    rig.Ramp(0, 40, slope, 10);
    // At z 20 a 14 degree slope that starts at z 0 is 20 * tan 14°, about 4.99 m high. The extra
    // 0.2 m starts the truck just above the surface instead of inside it.
    VehicleController* v = rig.Truck(GetParam(), {0, 20 * std::tan(slope * math::kDeg2Rad) + 0.2f, 20});
    v->transform().SetRotation(math::Euler(-slope, 0, 0));  // nose up the slope
    v->SetInput(0, 0, 1);
    rig.Seconds(1);
    // The first second, in which the truck drops and settles, is left out. What counts is creep
    // over the next five.
    const Vec3 parked = v->transform().position();
    rig.Seconds(5);
    EXPECT_LT(glm::length(v->transform().position() - parked), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Trucks, TruckTest, ::testing::Values(kLight, kHeavy), [](const auto& p) { return p.param.name; });

TEST_F(VehicleTest, HandbrakeInATurnMakesTheRearSlide) {
    struct Run {
        float peakYawRate = 0;
        float rearSlip = 0;  // fastest sideways slide of a rear tyre
    };
    // One turn at full lock from 50 km/h without throttle, over 60 steps or 1.2 s. Each call
    // builds its own rig, so the two runs differ in the handbrake alone.
    auto turn = [](float handbrake) {
        Rig rig;
        rig.Ground();
        VehicleController* v = rig.Truck(kLight);
        Launch(rig, v, 50);
        v->SetInput(1, 0, handbrake);
        Run run;
        for (int i = 0; i < 60; ++i) {
            rig.Steps(1);
            run.peakYawRate = std::max(run.peakYawRate, std::abs(v->Rigid()->angularVelocity().y));
            // Slip is taken just from the wheels the handbrake acts on, and as an absolute value,
            // since the sign depends on the side they slide to.
            for (int w = 0; w < v->wheelCount(); ++w)
                if (v->wheels[static_cast<size_t>(w)].handbrake) run.rearSlip = std::max(run.rearSlip, std::abs(v->wheelState(w).sideSlip));
        }
        return run;
    };
    const Run plain = turn(0), skid = turn(1);
    EXPECT_GT(skid.peakYawRate, 2 * plain.peakYawRate);
    // The ratio below is not enough by itself: if the plain turn hardly slips, three times that
    // would still be no slide.
    EXPECT_GT(skid.rearSlip, 3) << "m/s sideways";
    EXPECT_GT(skid.rearSlip, 3 * plain.rearSlip);
}

TEST_F(VehicleTest, ParkedItStaysPutAndSleepsUntilTheDriverActs) {
    Rig rig;
    rig.Ground();
    VehicleController* v = rig.Truck(kHeavy);
    rig.Seconds(1);
    const Vec3 parked = v->transform().position();
    rig.Seconds(5);
    EXPECT_LT(glm::length(v->transform().position() - parked), 0.01f);
    EXPECT_LT(glm::length(v->Rigid()->velocity()), 1e-3f) << "at rest between steps, not carried by its springs";
    EXPECT_TRUE(v->Rigid()->IsSleeping());
    // Nothing else touches the sleeping body, so the input itself has to wake it.
    v->SetInput(0, 1, 0);
    rig.Seconds(1);
    EXPECT_FALSE(v->Rigid()->IsSleeping());
    EXPECT_GT(v->Speed(), 5);
}

// ---------------------------------------------------------------- hits

struct Hit {
    // Impact speed in m/s, whereas Speed() gives km/h.
    float speed;
    Ref<Object> other;
};

TEST_F(VehicleTest, WallCrashReportsOneHitOfTheImpactSpeed) {
    Rig rig;
    rig.Ground();
    Object* wall = rig.Wall({0, 1.5f, 8});  // 5 m ahead of the chassis' front
    VehicleController* v = rig.Truck(kLight);
    std::vector<Hit> hits;
    v->SetCollisionListener([&](float speed, const Collision& c) { hits.push_back({speed, c.object}); });
    rig.Seconds(1);
    v->Rigid()->SetVelocity({0, 0, 20});
    float before = 0;
    // At 20 m/s the 5 m gap takes about 0.25 s, some 13 steps, so 50 is ample and the loop still
    // ends if no hit is ever reported.
    for (int i = 0; i < 50 && hits.empty(); ++i) {
        // Overwritten ahead of each step, so after the loop it holds the speed just before the
        // contact. The report must match that and not what the wall has left of it.
        before = v->Speed() * kKmh;
        rig.Steps(1);
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].other.get(), wall);
    EXPECT_NEAR(hits[0].speed, 20, 1);
    EXPECT_NEAR(hits[0].speed, before, 0.3f);
    rig.Seconds(1);
    EXPECT_LT(std::abs(v->Speed()), 3) << "the wall stops it";

    v->SetInput(0, 1, 0);  // pushing on against the wall is the same touching
    rig.Seconds(2);
    EXPECT_EQ(hits.size(), 1u);
    // The wall's centre is at z 8, so this also shows that two seconds of full throttle did not
    // push the truck through it.
    EXPECT_LT(v->transform().position().z, 8);
}

TEST_F(VehicleTest, HitReportsNeedEnoughSpeedAndSkipCargo) {
    struct Case {
        const char* name;
        bool dropBox;   // a 20 kg box falls 2 m into the bed; otherwise the truck rolls into a wall
        const char* tag;
        float rollSpeed;  // m/s into the wall
        float minimumForce;
        size_t hits;
        bool bumper = false;  // a second collider flush with the chassis' front
    } cases[] = {
        {"cargo box in the bed", true, "Cargo", 0, 3, 0},
        {"plain box in the bed", true, "Untagged", 0, 3, 1},
        {"bump below the minimum", false, "Wall", 1.5f, 3, 0},
        {"bump above the minimum", false, "Wall", 1.5f, 1, 1},
        {"bump with two colliders at once", false, "Wall", 1.5f, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.Ground();
        rig.Wall({0, 1.5f, 3.1f});  // a hand's width ahead of the chassis
        VehicleController* v = rig.Truck(kHeavy);
        v->minimumCollisionForce = c.minimumForce;
        // The bumper is a child with a collider but no body of its own. Its front lies at 2.35 +
        // 0.15 = 2.5, level with the chassis, so both meet the wall together and must still give
        // one report.
        if (c.bumper) {
            Object* bumper = rig.world.CreateObject("Bumper", v->object());
            bumper->AddComponent<BoxCollider>()->SetSize({1.9f, 0.4f, 0.3f});
            bumper->transform().SetLocalPosition({0, 0.95f, 2.35f});
        }
        std::vector<Hit> hits;
        v->SetCollisionListener([&](float speed, const Collision& col) { hits.push_back({speed, col.object}); });
        rig.Seconds(1);
        // Under normal gravity a 2 m fall ends at about sqrt(2 * 9.81 * 2) = 6.3 m/s, well over
        // the minimum of 3. The two box cases thus differ by the tag alone.
        if (c.dropBox) {
            Object* box = rig.world.CreateObject("Box");
            box->SetTag(c.tag);
            box->transform().SetPosition({0, 3.2f, -1.5f});
            box->AddComponent<RigidBody>()->SetMass(20);
            box->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
        } else {
            v->Rigid()->SetVelocity({0, 0, c.rollSpeed});
        }
        // Leaves time for further contacts of the same touch to turn up as extra hits, which the
        // exact count would catch.
        rig.Seconds(2);
        EXPECT_EQ(hits.size(), c.hits);
        if (!hits.empty()) {
            EXPECT_GT(hits[0].speed, c.minimumForce);
        }
    }
}

// ---------------------------------------------------------------- tuning and time

TEST_F(VehicleTest, TorqueTopSpeedAndFinalDriveTakeEffectAtOnce) {
    struct Case {
        const char* name;
        float kmh;  // both trucks drive at this speed, full throttle
        std::function<void(VehicleController&)> change;
        float gainRatio;  // the changed truck's speed gain over the next step, over the other's
        bool faster;
    } cases[] = {
        {"torque down", 30, [](VehicleController& v) { v.engineTorque *= 0.25f; }, 0.5f, false},
        {"final drive up", 30, [](VehicleController& v) { v.finalDriveRatio *= 1.4f; }, 1.2f, true},
        {"top speed down", 60, [](VehicleController& v) { v.maxSpeed = 30; }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig a, b;
        VehicleController* va = nullptr;
        VehicleController* vb = nullptr;
        for (auto [rig, v] : {std::pair{&a, &va}, std::pair{&b, &vb}}) {
            rig->Ground();
            *v = rig->Truck(kLight);
            (*v)->SetInput(0, 1, 0);
            rig->Seconds(1);
            // The binding is copied through an init-capture, as C++17 does not let a lambda
            // capture a structured binding by name.
            rig->Until([v = v, &c] { return (*v)->Speed() >= c.kmh; }, 20);
        }
        ASSERT_FLOAT_EQ(va->Speed(), vb->Speed()) << "the two runs are alike until the change";
        // Only b is changed, and nothing is called to apply it, so the very next step has to work
        // with the new value.
        c.change(*vb);
        const float startA = va->Speed(), startB = vb->Speed();
        a.Steps(1);
        b.Steps(1);
        const float gainA = va->Speed() - startA, gainB = vb->Speed() - startB;
        // With a gain of zero or less in the unchanged truck, the comparisons by ratio below would
        // prove nothing.
        ASSERT_GT(gainA, 0);
        if (c.faster) {
            EXPECT_GT(gainB, c.gainRatio * gainA);
        } else {
            // A ratio of 0 demands a loss: at 60 km/h with the limit cut to 30, the truck must be
            // slower after a single step.
            EXPECT_LT(gainB, c.gainRatio * gainA);
        }
    }
    Rig rig;
    rig.Ground();
    VehicleController* v = rig.Truck(kLight);
    Launch(rig, v, 80);
    v->SetInput(0, 1, 0);
    v->maxSpeed = 40;
    rig.Seconds(6);
    EXPECT_LT(v->Speed(), 40.5f) << "a lowered top speed brings it down";
    // The upper bound alone would also pass a truck that came to a halt. This one shows that it
    // holds a speed close to the new limit.
    EXPECT_GT(v->Speed(), 35);
}

TEST_F(VehicleTest, NearlyFrozenTimeScaleHoldsItAndItResumesSmoothly) {
    Rig rig;
    rig.Ground();
    VehicleController* v = rig.Truck(kLight);
    Launch(rig, v, 50);
    v->SetInput(0.3f, 0.5f, 0);
    rig.Seconds(1);
    const float speed = v->Speed();
    const Vec3 at = v->transform().position();
    rig.world.SetTimeScale(0.0001f);
    rig.Steps(20000);  // 400 s of frames, 0.04 s of game time
    // At about 50 km/h, or 13.9 m/s, 0.04 s of game time covers some 0.56 m. Moving by unscaled
    // time would cover more than 5 km.
    EXPECT_LT(glm::distance(v->transform().position(), at), 1) << "metres in 400 s of a paused game";
    rig.world.SetTimeScale(1);
    // Spring or tyre forces gone wrong during the tiny steps would show as a jolt, so speed, tilt,
    // vertical motion and wheel contact are checked soon after time resumes.
    rig.Seconds(0.2f);
    EXPECT_NEAR(v->Speed(), speed, 5);
    EXPECT_GT(v->transform().up().y, 0.98f);
    EXPECT_LT(std::abs(v->Rigid()->velocity().y), 0.5f);
    for (int w = 0; w < v->wheelCount(); ++w) EXPECT_TRUE(v->wheelState(w).grounded) << "wheel " << w;
}

// ---------------------------------------------------------------- input, wheels, fields

TEST_F(VehicleTest, InputComesFromTheChosenSource) {
    struct Case {
        VehicleInputSource source;
        Vec3 shared;  // DriveValues x, y, h
        Vec3 direct;  // SetInput x, y, h
        // Throttle keeps its sign and brake is its negative part, so y -0.4 gives throttle -0.4
        // and brake 0.4. Values out of range are clamped: {3, -2, 2} becomes steer 1, throttle -1,
        // brake 1, handbrake 1.
        DriverInput expected;
    } cases[] = {
        {VehicleInputSource::Shared, {0.5f, 0.7f, 0}, {}, {0.5f, 0.7f, 0, 0}},
        {VehicleInputSource::Shared, {-1, -0.4f, 1}, {}, {-1, -0.4f, 0.4f, 1}},
        {VehicleInputSource::Shared, {0, 0, 0.5f}, {}, {0, 0, 0, 0.5f}},
        {VehicleInputSource::Shared, {3, -2, 2}, {}, {1, -1, 1, 1}},
        {VehicleInputSource::None, {0.5f, 1, 1}, {0.5f, 1, 1}, {0, 0, 0, 0}},
        {VehicleInputSource::Direct, {0.5f, 1, 1}, {-0.2f, -0.6f, 0}, {-0.2f, -0.6f, 0.6f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        Rig rig;
        VehicleController* v = rig.Truck(kLight);
        v->inputSource = c.source;
        DriveValues::x = c.shared.x;
        DriveValues::y = c.shared.y;
        DriveValues::h = c.shared.z;
        // Both routes are written in each case. The None and Direct rows put real values into the
        // route that must not count, so they show that it is ignored and not merely empty.
        v->SetInput(c.direct.x, c.direct.y, c.direct.z);
        rig.Steps(1);
        EXPECT_FLOAT_EQ(v->input().steer, c.expected.steer);
        EXPECT_FLOAT_EQ(v->input().throttle, c.expected.throttle);
        EXPECT_FLOAT_EQ(v->input().brake, c.expected.brake);
        EXPECT_FLOAT_EQ(v->input().handbrake, c.expected.handbrake);
    }
}

TEST_F(VehicleTest, WheelModelsRollSteerAndSitOnTheGround) {
    Rig rig;
    rig.Ground();
    VehicleController* v = rig.Truck(kLight);
    rig.Seconds(1);
    v->SetInput(0.5f, 0.5f, 0);
    rig.Seconds(1);
    const float spinBefore = v->wheelState(2).spinAngle;
    rig.Steps(1);
    // Radians turned times the radius is the distance rolled, 0.2 m a step at 36 km/h. DeltaAngle
    // bridges the wrap of the spin angle, which works as long as a wheel turns less than 180
    // degrees a step.
    const float rolled = math::DeltaAngle(spinBefore, v->wheelState(2).spinAngle) * math::kDeg2Rad * v->wheels[2].radius;
    EXPECT_NEAR(rolled, v->Speed() * kKmh * 0.02f, 0.02f) << "metres rolled in one step";
    for (int w = 0; w < v->wheelCount(); ++w) {
        SCOPED_TRACE(w);
        const VehicleWheel& setup = v->wheels[static_cast<size_t>(w)];
        const Transform& model = setup.model->transform();
        EXPECT_LT(glm::distance(model.position(), v->WheelPosition(w)), 1e-4f);
        EXPECT_NEAR(model.position().y, setup.radius, 0.03f) << "rests on the ground";
        EXPECT_TRUE(v->wheelState(w).grounded);
        EXPECT_GT(v->wheelState(w).load, 1000);
        // Seen from the truck, a wheel steered to the right has its axle turned back on
        // the right; rolling turns the wheel about that axle.
        const Vec3 axle = v->transform().InverseTransformDirection(model.right());
        // Steering right by an angle a puts the axle's z at -sin a, so -0.1 asks for more than
        // about 5.7 degrees. Rolling leaves the axle where it is and cannot disturb the check.
        if (setup.steer) {
            EXPECT_LT(axle.z, -0.1f);
        } else {
            EXPECT_NEAR(axle.z, 0, 1e-3f);
        }
    }
    // In a right turn wheel 1 is on the inside and wheel 0 on the outside. They differ, so it is
    // their mean that is compared with half the lock for half the input.
    const float inner = v->wheelState(1).steerAngle, outer = v->wheelState(0).steerAngle;
    EXPECT_GT(inner, outer) << "the wheel inside the turn steers further";
    EXPECT_NEAR((inner + outer) / 2, 0.5f * v->SteerLimit(), 2);
}

TEST_F(VehicleTest, SteeringLockNarrowsWithSpeed) {
    Rig rig;
    rig.Ground();
    VehicleController* v = rig.Truck(kHeavy);
    v->lowSpeedSteerAngle = 40;
    v->highSpeedSteerAngle = 10;
    v->highSpeedSteerAngleAtSpeed = 100;
    // The lock falls in a straight line and then stays: 50 km/h is half of 100, so 40 + (10 - 40)
    // * 0.5 = 25, and 150 still gives 10.
    for (auto [kmh, lock] : {std::pair{0.0f, 40.0f}, {50.0f, 25.0f}, {100.0f, 10.0f}, {150.0f, 10.0f}}) {
        // No step runs between Launch setting the velocity and the check, so SteerLimit has to
        // follow the body's present speed.
        Launch(rig, v, kmh);
        EXPECT_NEAR(v->SteerLimit(), lock, 0.5f) << kmh << " km/h";
    }
}

TEST_F(VehicleTest, RegisteredWithEveryTunable) {
    RegisterVehicleTypes();
    // The second call shows that registering again is allowed and leaves the type to be found.
    RegisterVehicleTypes();
    const TypeInfo* info = FindTypeInfo("VehicleController");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"engineTorque", "maxEngineRPM", "minEngineRPM", "gearRatios", "finalDriveRatio", "maxSpeed",
                          "lowSpeedSteerAngle", "highSpeedSteerAngle", "highSpeedSteerAngleAtSpeed", "brakeTorque",
                          "handbrakeTorque", "suspensionRestLength", "suspensionStiffness", "suspensionDamping",
                          "suspensionTravel", "tyreFriction", "centerOfMassShift", "minimumCollisionForce", "inputSource", "wheels"})
        EXPECT_NE(info->Field(f), nullptr) << f;

    VehicleController v;
    ReadFields(info->fields, &v,
               Json::parse(R"({"engineTorque": 460, "inputSource": "Direct", "gearRatios": [3, 1.5],
                               "wheels": [{"position": [1, 0, 2], "radius": 0.5, "steer": true, "drive": false}]})"),
               nullptr, info->name);
    EXPECT_EQ(v.engineTorque, 460);
    EXPECT_EQ(v.inputSource, VehicleInputSource::Direct);
    // The list equals the text's two entries exactly, so ratios the controller held before must
    // not remain beside them.
    EXPECT_EQ(v.gearRatios, (std::vector<float>{3, 1.5f}));
    ASSERT_EQ(v.wheels.size(), 1u);
    EXPECT_EQ(v.wheels[0].position, Vec3(1, 0, 2));
    EXPECT_TRUE(v.wheels[0].steer);
    EXPECT_FALSE(v.wheels[0].drive);
    EXPECT_EQ(info->Field("inputSource")->write(&v, nullptr), "Direct");
    try {
        info->Field("inputSource")->read(&v, "Auto", nullptr);
        ADD_FAILURE() << "an unknown source is refused";
    } catch (const FieldError& e) {
        EXPECT_NE(std::string(e.what()).find("Shared, None, Direct"), std::string::npos) << e.what();
    }
}

TEST_F(VehicleTest, WithoutARigidBodyItSaysSoAndDoesNothing) {
    std::vector<std::string> errors;
    LogSink old = SetLogSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    Rig rig;
    Object* o = rig.world.CreateObject("Cart");
    auto* v = o->AddComponent<VehicleController>();
    // Emptied after AddComponent and still reported below, so the settings are checked later than
    // on adding.
    v->gearRatios.clear();
    rig.Steps(5);
    // Put back before the first ASSERT, which would leave the function at once and keep a sink
    // that refers to the destroyed errors vector.
    SetLogSink(old);
    // Five steps but two errors: each problem is reported once and not again on every step.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Cart"), std::string::npos);
    EXPECT_NE(errors[0].find("no RigidBody"), std::string::npos);
    EXPECT_NE(errors[1].find("gearRatios"), std::string::npos);
    EXPECT_EQ(v->Rigid(), nullptr);
    EXPECT_EQ(v->Speed(), 0);
}

}  // namespace
}  // namespace eng::test
