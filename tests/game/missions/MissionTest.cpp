/*
 * Follows missions from setup through hits, lost cargo and countdown to delivery or failure. Add
 * builds an inactive mission with its destination, SetUp derives reward, time and cargo kind, and
 * StartMission sets the clock and the destination going. Tests that need other values for reward,
 * time or item counts write them between SetUp and StartMission, since setup would otherwise
 * derive from them and the start already uses up a second. doneMission becomes true on failure as
 * well as on delivery, so the saved level and money tell the two apart.
 */
#include "game/missions/Mission.h"

#include "engine/physics/RigidBody.h"
#include "game/state/GameSaver.h"
#include "tests/game/missions/MissionSetup.h"
#include "tests/game/missions/WorldFixture.h"

namespace {

class MissionTest : public WorldTest {
protected:
    MissionSetup setup{world};
};

// The reward is rate times distance, rounded down, plus a tenth of that for each step of the truck
// index. BombTime over 100 units with truck 1 gives 700 + 70 = 770. The time limit is one second
// per unit of distance, also rounded down. A reward or limit that is not 0 before setup is kept,
// which is why the scene values are written first.
TEST_F(MissionTest, SetMissionDerivesRewardAndTimeFromTheDistance) {
    const struct {
        MissionType type;
        float distance;
        int32_t truck, sceneMoney, sceneTime;
        int32_t money, time, cargoKind;
    } cases[] = {
        {MissionType::Bomb, 412.7f, 3, 0, 0, 2681, 412, 1},         // base 2063 + 3 x 206
        {MissionType::Time, 412.7f, 0, 0, 0, 1238, 412, 0},         // exactly rate x distance
        {MissionType::Damage, 3.2f, 8, 0, 0, 9, 3, 1},              // base below 10: no truck bonus
        {MissionType::Damage, 412.7f, 5, 1500, 0, 1500, 412, 1},    // a scene reward stays as it is
        {MissionType::TimeDamage, 412.7f, 0, 0, 90, 2063, 90, 2},   // a scene limit stays as it is
        {MissionType::BombTime, 100, 1, 0, 0, 770, 100, 2},
        {static_cast<MissionType>(9), 100, 2, 0, 0, 0, 100, 0},     // outside the enumeration: rate 0
    };
    for (auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)) + ", distance " + std::to_string(c.distance));
        // The truck index has to be saved before SetUp, which works the bonus into the reward.
        GameSaver::PlayerCCar(c.truck);
        Mission* m = setup.Add(c.type, eng::Vec3(10, 0, 10), eng::Vec3(0, 0, c.distance));
        m->missionMoney = c.sceneMoney;
        m->missionTime = c.sceneTime;
        setup.SetUp(m);
        EXPECT_EQ(Mission::cMission.get(), m);
        EXPECT_EQ(m->missionMoney, c.money);
        EXPECT_EQ(m->missionTime, c.time);
        EXPECT_EQ(m->cargoType, c.cargoKind);
        EXPECT_EQ(m->cargoHealth, 100);
        ASSERT_TRUE(m->destinationPoint);
        EXPECT_EQ(m->destinationPoint->name(), "Destination");
    }
}

// Leaving out the height would give about 12.4 units, so 12 seconds and a reward of 37.
TEST_F(MissionTest, TheDistanceIsStraightAndThreeDimensional) {
    // 3-4-12 makes 13.
    Mission* m = setup.SetUp(setup.Add(MissionType::Time, eng::Vec3(0), eng::Vec3(3, 4, 12)));
    EXPECT_EQ(m->missionTime, 13);
    EXPECT_EQ(m->missionMoney, 39);
}

// Damage types add hits up against a health of 100: 60 and 40 bring it to 0 and fail the mission,
// and the 5 that follows is ignored. Bomb types judge each hit alone, so twenty hits of 7 do
// nothing although they total 140, while a single 8 fails at once and leaves the health at 100. A
// plain Time mission ignores hits.
TEST_F(MissionTest, HitsCountOnlyWhereTheTypeSaysSo) {
    const struct {
        MissionType type;
        std::vector<int32_t> hits;
        int failsAt;  // index of the hit that fails it, -1 for none
        int32_t health;
    } cases[] = {
        {MissionType::Damage, {12}, -1, 88},
        {MissionType::Damage, {60, 40, 5}, 1, 0},
        {MissionType::TimeDamage, {99, 1}, 1, 0},
        {MissionType::Bomb, std::vector<int32_t>(20, 7), -1, 100},
        {MissionType::Bomb, {7, 7, 8}, 2, 100},
        {MissionType::BombTime, {8}, 0, 100},
        {MissionType::Time, {1000, 1000}, -1, 100},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)));
        Mission* m = setup.SetUp(setup.Add(c.type, eng::Vec3(0), eng::Vec3(0, 0, 500)));
        m->StartMission();
        for (size_t i = 0; i < c.hits.size(); ++i) {
            m->SetCargoDamage(c.hits[i]);
            EXPECT_EQ(m->doneMission, c.failsAt >= 0 && static_cast<int>(i) >= c.failsAt) << "after hit " << i;
        }
        EXPECT_EQ(m->cargoHealth, c.health) << "a failed mission takes no further damage";
        EXPECT_EQ(GameSaver::CLevel(), 0) << "a failure stores nothing";
        EXPECT_FLOAT_EQ(GameSaver::PlayerMoney(), 5000);
    }
}

// The first tick falls at the start itself and the rest follow a second apart. A limit of 5 shows
// 4 at once, 1 after three more ticks at 3.9 s, and reaches 0 at 4 s.
TEST_F(MissionTest, TheCountdownShowsOneLessAtOnceAndFailsWhenItRunsOut) {
    Mission* quick = setup.SetUp(setup.Add(MissionType::Time, eng::Vec3(0), eng::Vec3(0, 0, 300)));
    quick->missionTime = 1;
    quick->StartMission();
    EXPECT_TRUE(quick->doneMission) << "a one-second limit fails as soon as the mission starts";
    EXPECT_FALSE(quick->activeM);

    Mission* m = setup.SetUp(setup.Add(MissionType::BombTime, eng::Vec3(0), eng::Vec3(0, 0, 300)));
    m->missionTime = 5;
    m->StartMission();
    EXPECT_EQ(m->missionTime, 4);
    Run(3.9f);
    EXPECT_FALSE(m->doneMission);
    EXPECT_EQ(m->missionTime, 1);
    Run(0.2f);
    EXPECT_TRUE(m->doneMission) << "fails four seconds after the start";
    EXPECT_EQ(m->missionTime, 0);
}

// With a limit of 3 the ticks fall at 0, 1 and 2 s, so the delivery at 1.95 s comes just before
// the one that reaches 0. That tick must not turn the delivery into a failure.
TEST_F(MissionTest, ADeliveryInTheLastSecondStaysDelivered) {
    Mission* m = setup.SetUp(setup.Add(MissionType::Time, eng::Vec3(0), eng::Vec3(0, 0, 300)));
    m->missionTime = 3;
    m->StartMission();
    Run(1.95f);
    ASSERT_EQ(m->missionTime, 1);
    m->DoneMission();
    Run(3);
    EXPECT_EQ(m->missionTime, 0) << "the tick already due still runs, and no other";
    EXPECT_TRUE(m->doneMission);
    EXPECT_EQ(GameSaver::CLevel(), 1);
}

// The pay is the reward times the share of items left, rounded down: 2681 with 3 of 4 left is
// 2010.75, so 2010. Money and level carry over from one delivery to the next, hence the running
// totals.
TEST_F(MissionTest, LostCargoScalesTheRewardAndTheLastLossFails) {
    const struct {
        int32_t items, lost, reward, paid;
    } deliveries[] = {{4, 1, 2681, 2010}, {2, 1, 1500, 750}, {5, 4, 1000, 200}, {3, 0, 999, 999}};
    float money = GameSaver::PlayerMoney();
    int32_t level = 0;
    for (auto& c : deliveries) {
        SCOPED_TRACE(std::to_string(c.lost) + " of " + std::to_string(c.items) + " lost");
        Mission* m = setup.SetUp(setup.Add(MissionType::Damage, eng::Vec3(0), eng::Vec3(0, 0, 200)));
        m->missionMoney = c.reward;
        m->startCargoItemCount = m->cargoItemCount = c.items;
        m->StartMission();
        for (int i = 0; i < c.lost; ++i) m->SetCargoC();
        EXPECT_FALSE(m->doneMission);
        m->DoneMission();
        money += static_cast<float>(c.paid);
        EXPECT_EQ(m->missionMoney, c.paid);
        EXPECT_EQ(Mission::cMissionMoney, c.paid);
        EXPECT_FLOAT_EQ(GameSaver::PlayerMoney(), money);
        EXPECT_EQ(GameSaver::CLevel(), ++level);
    }
    ASSERT_EQ(EventCount("DoneLevel0-9"), 4u);
    EXPECT_EQ(std::get<int32_t>(analytics.events.back().params.at("level")), 3) << "reported before the index moves on";

    // Back to 0 so that the check below shows whether the failed mission moved the level on.
    GameSaver::CLevel(0);
    Mission* m = setup.SetUp(setup.Add(MissionType::Damage, eng::Vec3(0), eng::Vec3(0, 0, 200)));
    m->startCargoItemCount = m->cargoItemCount = 3;
    m->StartMission();
    for (int i = 0; i < 3; ++i) m->SetCargoC();
    EXPECT_TRUE(m->doneMission) << "all cargo lost fails even with cargo health left";
    EXPECT_EQ(m->cargoHealth, 100);
    EXPECT_EQ(GameSaver::CLevel(), 0);
}

// Level 23 falls in the group of ten that the event name carries, while the parameter keeps the
// exact level. The destination lies at (5, 2, 105), and both markers share its x and z but stand
// at heights of their own.
TEST_F(MissionTest, StartingArmsTheDestinationAndReportsTheStart) {
    GameSaver::CLevel(23);
    Mission* m = setup.SetUp(setup.Add(MissionType::Damage, eng::Vec3(5, 0, 5), eng::Vec3(0, 2, 100)));
    auto* dp = m->destinationPoint->GetComponent<DestinationPoint>();
    // Set beforehand so that the test can see StartMission clear it; the destination sets it again
    // on delivery.
    dp->activeM = true;
    m->StartMission();
    EXPECT_TRUE(m->activeM);
    EXPECT_FALSE(m->doneMission);
    EXPECT_FALSE(dp->activeM);
    EXPECT_EQ(m->destinationPoint->GetComponent<eng::BoxCollider>()->size(), eng::Vec3(4));
    const eng::Object* mapTarget = world.Find("mapTarget");
    const eng::Object* marker = world.Find("DPMarker");
    ASSERT_TRUE(mapTarget && marker);
    EXPECT_EQ(mapTarget->transform().position(), eng::Vec3(5, -8, 105));
    EXPECT_EQ(marker->transform().position(), eng::Vec3(5, 7.75f, 105));
    ASSERT_EQ(EventCount("StartLevel20-29"), 1u);
    EXPECT_EQ(std::get<int32_t>(analytics.events.back().params.at("level")), 23);
}

// The trigger itself: a body tagged "TruckBody" falls into the destination.
class DestinationPointTest : public MissionTest {
protected:
    eng::Object* DropBody(const std::string& tag, const eng::Vec3& at) {
        eng::Object* o = world.CreateObject("Body " + tag);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        o->AddComponent<eng::RigidBody>();
        o->AddComponent<eng::BoxCollider>();
        return o;
    }
};

// The cargo body goes first and alone, to show that touching the trigger is not enough without the
// right tag. The second truck body starts a unit higher, so it arrives after the first has
// delivered and must not raise the level or log the event again.
TEST_F(DestinationPointTest, OnlyTheTruckBodyDeliversAndOnlyOnce) {
    Mission* m = setup.SetUp(setup.Add(MissionType::Time, eng::Vec3(0), eng::Vec3(0, 0, 150)));
    m->StartMission();
    DropBody("Cargo", eng::Vec3(0, 3, 150));
    Run(1);
    EXPECT_FALSE(m->doneMission);
    DropBody("TruckBody", eng::Vec3(0, 3, 150));
    DropBody("TruckBody", eng::Vec3(0.5f, 4, 150));
    Run(1);
    EXPECT_TRUE(m->doneMission);
    EXPECT_TRUE(m->destinationPoint->GetComponent<DestinationPoint>()->activeM);
    EXPECT_EQ(GameSaver::CLevel(), 1) << "a second contact does nothing";
    EXPECT_EQ(EventCount("DoneLevel0-9"), 1u);
}

}  // namespace
