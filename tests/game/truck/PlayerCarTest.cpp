/*
 * Checks the player's truck on a bench truck that floats without gravity. Building the truck runs
 * no frame, and start-up happens in the first world step, so tests change saves or fields first
 * and step afterwards. They then call the truck's methods, or set the body's velocity and the
 * shared pedal values, step the world, and read the outcome from the vehicle, HUD texts, mission
 * and save store. The last tests add cargo templates and load the bed.
 */
#include "game/truck/PlayerCar.h"

#include "game/MyLocalization/GameLocalization.h"
#include "tests/game/truck/TruckFixture.h"

namespace {

using eng::Vec3;

class PlayerCarTest : public TruckTest {
protected:
    // Built as the fixture is constructed, with no frame run yet, so a test can still change what
    // start-up reads before its first step.
    Bench b = BuildTruck(400, 130);
    bool Active(const char* part) const { return b.part(part)->activeSelf(); }
    // A steady motion for the next frame; the float has no ground to slow it.
    void Move(const Vec3& v) {
        b.body->SetVelocity(v);
        Steps(1);
    }
};

// The shared pointers and camera mounts are checked before any step, so they must be in place as
// soon as the truck is activated. The HUD anchor and the two repeating calls are checked after the
// first frame.
TEST_F(PlayerCarTest, CreationRegistersTheTruckAndHandsOverItsMounts) {
    EXPECT_EQ(PlayerCar::playerCar, b.car);
    EXPECT_EQ(PlayerCar::playerCarGo, b.truck);
    EXPECT_EQ(PlayerCar::vehicleController, b.vehicle);
    EXPECT_EQ(b.car->rigid, b.body);
    EXPECT_EQ(b.car->carUpgrades, b.upgrades);
    EXPECT_EQ(b.car->goTransform, &b.truck->transform());
    EXPECT_EQ(b.cameras->rulCameraTransform, b.part("RulCam"));
    EXPECT_EQ(b.cameras->bumperCameraTransform, b.part("BumperCam"));
    Steps(1);
    EXPECT_EQ(CarHud::carUI->targetTransform, b.part("CarUi")) << "the HUD follows the truck's anchor";
    EXPECT_TRUE(b.car->IsInvoking("SetFuelR"));
    EXPECT_TRUE(b.car->IsInvoking("SetSpeed"));
}

// One start-up case: the health in the save, the health the truck should have after its first
// frame, and the HUD text for it.
struct StoredHealth {
    int32_t stored;
    float hp;
    const char* shown;
};
// GoogleTest finds this by argument type and uses it to describe the case in failure messages, so
// it must stay in the same namespace as StoredHealth.
void PrintTo(const StoredHealth& s, std::ostream* os) { *os << "stored " << s.stored; }

// Derives from TruckTest rather than PlayerCarTest so that the test can write the save before it
// builds the truck.
class StartUp : public TruckTest, public ::testing::WithParamInterface<StoredHealth> {};

TEST_P(StartUp, StoredHealthIsLimitedToOneToFullAndScalesTheEngine) {
    GameSaver::SaveCHP(0, GetParam().stored);
    Bench b = BuildTruck(400, 130);
    Steps(1);
    EXPECT_FLOAT_EQ(b.car->cCarHp, GetParam().hp);
    EXPECT_EQ(b.textHp->text, GetParam().shown);
    const float ratio = GetParam().hp / 100;
    // The bench torque of 400 becomes 460 at full health, while the top speed stays 130. Both
    // scale from 30% upwards: health 69 gives a factor of 0.783, so about 360 torque and 102 top
    // speed.
    EXPECT_NEAR(b.vehicle->engineTorque, 460 * (0.3f + 0.7f * ratio), 1e-3);
    EXPECT_NEAR(b.vehicle->maxSpeed, 130 * (0.3f + 0.7f * ratio), 1e-3);
    EXPECT_EQ(GameSaver::LoadCHP(0), GetParam().stored) << "start-up stores no health";
}
INSTANTIATE_TEST_SUITE_P(Cases, StartUp,
                         ::testing::Values(StoredHealth{0, 1, "1%"}, StoredHealth{-5, 1, "1%"},
                                           StoredHealth{250, 100, "100%"}, StoredHealth{69, 69, "69%"}));

TEST_F(PlayerCarTest, ALargerTankStartsHalfFullAndIsToppedUpEverySecond) {
    GameSaver::SaveCFuel(0, 30);
    b.car->carFuel = 200;
    Steps(1);
    EXPECT_EQ(GameSaver::LoadCFuel(0), 100) << "every start stores 100";
    EXPECT_FLOAT_EQ(b.car->cCarFuel, 100);
    EXPECT_EQ(b.textFuel->text, "50%");
    Seconds(0.9f);
    EXPECT_EQ(b.textFuel->text, "50%");
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(b.car->cCarFuel, 200);
    EXPECT_EQ(b.textFuel->text, "100%");
}

// 33.3 * 1.5 = 49.95 shows 49, and -10.1 * 1.5 = -15.15 shows -15, so the fraction is dropped
// towards zero; rounding down would show -16.
TEST_F(PlayerCarTest, TheSpeedReadoutIsOneAndAHalfTimesKmhTruncated) {
    const struct {
        float kmh;
        const char* shown;
    } cases[] = {{33.3f, "49 km/h"}, {-10.1f, "-15 km/h"}, {0, "0 km/h"}};
    for (auto& c : cases) {
        for (int i = 0; i < 10; ++i) Move(Vec3(0, 0, c.kmh / 3.6f));  // past one 0.15 s tick
        EXPECT_EQ(b.textSpeed->text, c.shown) << c.kmh << " km/h";
    }
}

// The truck loses a quarter of the amount and the cargo all of it: a hit of 20 takes health from
// 100 to 95 and cargo from 100 to 80.
TEST_F(PlayerCarTest, HitsWithinAQuarterSecondCountOnceAndReachTheCargo) {
    Steps(1);
    b.car->cargoDamage = true;
    b.car->SetCarDamage(20);
    EXPECT_FLOAT_EQ(b.car->cCarHp, 95);
    EXPECT_EQ(b.mission->cargoHealth, 80);
    EXPECT_EQ(b.textHp->text, "95%");
    EXPECT_NEAR(b.vehicle->engineTorque, 460 * (0.3f + 0.7f * 0.95f), 1e-3);
    Seconds(0.1f);
    b.car->SetCarDamage(20);
    EXPECT_FLOAT_EQ(b.car->cCarHp, 95) << "0.1 s after the first";
    EXPECT_EQ(b.mission->cargoHealth, 80);
    // Only 0.2 s after the ignored hit but 0.3 s after the counted one, so this also shows that an
    // ignored hit does not restart the quarter second.
    Seconds(0.2f);
    b.car->SetCarDamage(20.9f);
    EXPECT_NEAR(b.car->cCarHp, 100 - 5 - 0.25f * 20.9f, 1e-4) << "0.3 s after the first";
    EXPECT_EQ(b.mission->cargoHealth, 60) << "the mission gets the amount truncated";

    Seconds(0.3f);
    b.car->cargoDamage = false;
    b.car->SetCarDamage(20);
    EXPECT_EQ(b.mission->cargoHealth, 60) << "no load, nothing for the mission";
}

TEST_F(PlayerCarTest, HealthStopsAtOneAndTheDamageHintComesOnce) {
    Steps(1);
    b.car->SetCarDamage(4);
    EXPECT_EQ(HintBubbles::hitC, 1) << "an ordinary hit counts toward the hit hint";
    // Waits out the quarter second, otherwise the next hit would be ignored and the checks below
    // would say nothing about the limit.
    Seconds(0.3f);
    b.car->SetCarDamage(1000);
    EXPECT_FLOAT_EQ(b.car->cCarHp, 1);
    EXPECT_EQ(b.textHp->text, "1%");
    EXPECT_TRUE(b.car->mDamade);
    EXPECT_EQ(HintBubbles::hitC, 1);
    EXPECT_TRUE(b.bubble->activeSelf());
    EXPECT_EQ(UIWorld::uiWorld->bubbleText->text, GameLocalization::GetCL(HintBubbles::kDamageHintId));

    // The bubble is hidden by hand so that a second hint would be seen switching it on again.
    b.bubble->SetActive(false);
    Seconds(0.3f);
    b.car->SetCarDamage(1000);
    EXPECT_FLOAT_EQ(b.car->cCarHp, 1);
    EXPECT_FALSE(b.bubble->activeSelf()) << "no second damage hint";
    EXPECT_EQ(HintBubbles::hitC, 1);
}

// The scale is the lost health as a fraction, (100 - 69) / 100 = 0.31, and is set even when the
// smoke is off: 70 still gives 0.3. The object is shown only strictly below 70.
TEST_F(PlayerCarTest, SmokeGrowsWithDamageBelowSeventyPercentAndARepairClearsIt) {
    const struct {
        int32_t stored;
        bool on;
        float scale;
    } cases[] = {{69, true, 0.31f}, {70, false, 0.3f}, {100, false, 0}};
    Steps(1);
    for (auto& c : cases) {
        b.car->cCarHp = static_cast<float>(c.stored);
        b.car->SetSmoke();
        EXPECT_EQ(Active("Smoke"), c.on) << "health " << c.stored;
        EXPECT_NEAR(b.part("Smoke")->transform().localScale().x, c.scale, 1e-5) << "health " << c.stored;
    }
    b.car->cCarHp = 69;
    b.car->SetSmoke();
    ASSERT_TRUE(Active("Smoke"));
    // Stores a damaged value first, so the 100 read back below can only come from the repair.
    GameSaver::SaveCHP(0, 69);
    b.car->RepairCar();
    EXPECT_FALSE(Active("Smoke"));
    EXPECT_FLOAT_EQ(b.car->cCarHp, 100);
    EXPECT_EQ(b.textHp->text, "100%");
    EXPECT_EQ(GameSaver::LoadCHP(0), 100);
    EXPECT_FLOAT_EQ(b.vehicle->engineTorque, 460);
}

// Reverse lights need backward motion, not just the pedal. A negative y brakes only while rolling
// forward: it lights the brakes at 20 km/h but not at -10 or at rest. The h input lights them when
// moving backwards and when standing.
TEST_F(PlayerCarTest, ReverseAndBrakeLightsFollowSpeedAndPedals) {
    const struct {
        float kmh, y, h;
        bool reverse, brake;
    } cases[] = {
        {-10, 0, 0, true, false},  {-10, 0, 1, true, true},    {-10, -1, 0, true, false},
        {20, -0.5f, 0, false, true}, {20, 0.5f, 0, false, false}, {0, -1, 0, false, false},
        {0, 0, 0.5f, false, true},
    };
    for (auto& c : cases) {
        eng::DriveValues::y = c.y;
        eng::DriveValues::h = c.h;
        Move(Vec3(0, 0, c.kmh / 3.6f));
        EXPECT_EQ(Active("BackLights"), c.reverse) << c.kmh << " km/h, y " << c.y << ", h " << c.h;
        EXPECT_EQ(Active("StopLights"), c.brake) << c.kmh << " km/h, y " << c.y << ", h " << c.h;
    }
}

// The truck compares against its own flag, not the object's active state. The light switched on
// from outside therefore stays on while the flag remains false.
TEST_F(PlayerCarTest, LightsAreSwitchedOnlyWhenTheirStateChanges) {
    Move(Vec3(0, 0, 5));
    ASSERT_FALSE(b.car->setStopLights);
    b.part("StopLights")->SetActive(true);  // switched by something else
    Move(Vec3(0, 0, 5));
    EXPECT_TRUE(Active("StopLights")) << "no change of state, so the object is left alone";

    EXPECT_FALSE(Active("FrontLights"));
    b.car->ShowLights();
    EXPECT_TRUE(Active("FrontLights"));
    EXPECT_TRUE(b.car->showLights);
    b.car->ShowLights();
    EXPECT_FALSE(Active("FrontLights"));
}

// The limit is strict: 0.7 passes unchanged while 0.71 becomes 0.355. Falling speeds are left
// alone. Each case runs exactly one physics step, so the halving happens once.
TEST_F(PlayerCarTest, AFastUpwardSpeedIsHalvedInThePhysicsStep) {
    Steps(1);
    const struct {
        float vy, after;
    } cases[] = {{3, 1.5f}, {0.7f, 0.7f}, {0.71f, 0.355f}, {-2, -2}};
    for (auto& c : cases) {
        Move(Vec3(0, c.vy, 0));
        EXPECT_NEAR(b.body->velocity().y, c.after, 1e-3) << "found " << c.vy;
    }
}

// A negative pitch is nose up. The push is an acceleration along the truck: 4 over one 0.02 s step
// gives 0.08 m/s, and 6 gives 0.12. A y of 0.8 is already enough, 0.75 is not.
TEST_F(PlayerCarTest, TheClimbPushNeedsANoseUpPitchAndFullThrottle) {
    Steps(1);
    const struct {
        float pitch, y, push;
    } cases[] = {{-14, 1, 4}, {-14, 0.75f, 0}, {-6, 1, 0}, {14, 1, 0}, {-21, 0.8f, 6}};
    for (auto& c : cases) {
        b.truck->transform().SetEulerAngles(Vec3(c.pitch, 0, 0));
        eng::DriveValues::y = c.y;
        // Clears the motion left by the previous case, so the speed measured is this step's push
        // alone.
        b.body->SetVelocity(Vec3(0));
        b.body->SetAngularVelocity(Vec3(0));
        Steps(1);
        const float along = glm::dot(b.body->velocity(), b.truck->transform().forward());
        EXPECT_NEAR(along, c.push * kStep, 1e-3) << "pitch " << c.pitch << ", y " << c.y;
    }
}

// A hit recomputes torque and top speed from health and so drops the boost: 460 * 1.25 = 575 falls
// to 460 * 0.965 = 443.9. The final drive is not recomputed and keeps its factor.
TEST_F(PlayerCarTest, TheSpeedBoostLastsForTheFinalDriveOnlyAfterTheNextHit) {
    Steps(1);
    const float drive = b.vehicle->finalDriveRatio;
    b.car->AddSpeed();
    EXPECT_FLOAT_EQ(b.vehicle->engineTorque, 460 * 1.25f);
    EXPECT_FLOAT_EQ(b.vehicle->maxSpeed, 130 * 1.25f);
    EXPECT_FLOAT_EQ(b.vehicle->finalDriveRatio, drive * 1.25f);
    b.car->SetCarDamage(20);
    EXPECT_NEAR(b.vehicle->engineTorque, 460 * (0.3f + 0.7f * 0.95f), 1e-3);
    EXPECT_NEAR(b.vehicle->maxSpeed, 130 * (0.3f + 0.7f * 0.95f), 1e-3);
    EXPECT_FLOAT_EQ(b.vehicle->finalDriveRatio, drive * 1.25f);
}

TEST_F(PlayerCarTest, SavingStoresHealthAndFuelTruncated) {
    // Chosen before the first step, so that start-up and saving both work on truck 4.
    GameSaver::PlayerCCar(4);
    Steps(1);
    b.car->cCarHp = 69.7f;
    b.car->cCarFuel = 88.9f;
    b.car->SaveCar();
    EXPECT_EQ(GameSaver::LoadCHP(4), 69);
    EXPECT_EQ(GameSaver::LoadCFuel(4), 88);
    EXPECT_EQ(GameSaver::LoadCHP(0), 100) << "only the current truck";
}

TEST_F(PlayerCarTest, TheStopHoldsTheTruckForOneRealSecondEvenDuringACrawl) {
    Steps(1);
    // At this scale one second of game time would take 10,000 real seconds, so a stop timed in
    // game time would run into the 200-frame cap.
    world.SetTimeScale(0.0001f);
    b.body->SetVelocity(Vec3(0, 0, 10));
    b.car->StopCar();
    int frames = 0;
    for (; b.car->IsRoutineRunning("StopCar") && frames < 200; ++frames) {
        // The first pass checks before any step, so StopCar itself must already have stilled the
        // body.
        EXPECT_EQ(b.body->velocity(), Vec3(0)) << "frame " << frames;
        b.body->SetVelocity(Vec3(0, 0, 10));  // pushed again: the next frame stills it again
        world.Step(1.0f / 60);
    }
    EXPECT_NEAR(frames, 59, 1) << "one real second: the frame it began in and 59 of 1/60 s";
}

// Loads built in code: three templates of 2, 3 and 4 items for cargo kind 0.
class ShowCargoTest : public PlayerCarTest {
protected:
    ShowCargoTest() {
        auto* gm = world.CreateObject("MyGameManager")->AddComponent<MyGameManager>();
        for (int n : {2, 3, 4}) {
            eng::Object* load = world.CreatePrototype("Load" + std::to_string(n));
            for (int i = 0; i < n; ++i) world.CreatePrototype("Item" + std::to_string(i), load);
            gm->cargoTPrefabList.emplace_back(load);
        }
        b.car->cargoScale = 1.5f;
        // A count of -1 cannot come from a real load, so any write by ShowCargo is visible.
        b.mission->startCargoItemCount = b.mission->cargoItemCount = -1;
    }
};

TEST_F(ShowCargoTest, TheMissionIndexPicksTheLoadWhichAppearsInTheBed) {
    GameSaver::CLevel(7);
    b.car->ShowCargo(0);
    eng::Object* copy = b.truck->FindChild("Load3");
    ASSERT_TRUE(copy) << "template 7 mod 3 = 1, as a child of the truck";
    const eng::Transform& spawn = b.part("CargoSpawn")->transform();
    EXPECT_LT(glm::distance(copy->transform().position(), spawn.position()), 1e-5f);
    // A quaternion and its negative are the same rotation, hence the absolute value. The bench
    // turns the spawn point by 10 degrees, so a rotation that was not copied would fail here.
    EXPECT_NEAR(std::abs(glm::dot(copy->transform().rotation(), spawn.rotation())), 1, 1e-5);
    EXPECT_EQ(copy->transform().localScale(), Vec3(1.5f));
    ASSERT_EQ(b.car->cargoList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(b.car->cargoList[i], copy->children()[i]);
    EXPECT_EQ(b.mission->startCargoItemCount, 3);
    EXPECT_EQ(b.mission->cargoItemCount, 3);
    EXPECT_FALSE(b.part("Bagage")->activeSelf());
    EXPECT_TRUE(b.car->cargoDamage);

    // Hiding switches the items off but leaves them in the list.
    b.car->HideCargo();
    for (const auto& item : b.car->cargoList) EXPECT_FALSE(item->activeSelf());
    EXPECT_TRUE(b.part("Bagage")->activeSelf());
    EXPECT_FALSE(b.car->cargoDamage);
}

TEST_F(ShowCargoTest, ACargoKindWithoutTemplatesLoadsNothing) {
    // A leftover entry, so the empty list below proves that ShowCargo clears it even when nothing
    // can be loaded.
    b.car->cargoList.emplace_back(b.part("Bagage"));
    // Kind 1 has no templates in this fixture; 3 and -1 lie outside the kinds 0 to 2.
    for (int32_t kind : {1, 3, -1}) {
        b.car->ShowCargo(kind);
        EXPECT_TRUE(b.car->cargoList.empty()) << "kind " << kind;
        EXPECT_EQ(b.mission->cargoItemCount, -1);
        EXPECT_TRUE(b.part("Bagage")->activeSelf());
        EXPECT_FALSE(b.car->cargoDamage);
    }
}

}  // namespace
