/*
 * Checks how the first step of a world picks the mission and the truck and copies the shared
 * prefabs. The fixture only builds the scene, so each test can still change the save, the missions
 * or the manager before it steps the world; changes made later would miss the choice. Results are
 * read from the mission list, the saved level and the objects found in the world.
 */
#include "game/missions/MyGameManager.h"

#include "game/state/GameSaver.h"
#include "game/truck/PlayerCar.h"
#include "tests/game/missions/MissionSetup.h"
#include "tests/game/missions/WorldFixture.h"

namespace {

class MyGameManagerTest : public WorldTest {
protected:
    MyGameManagerTest() {
        for (int i = 0; i < 3; ++i) setup.Add(MissionType::Time, eng::Vec3(100.0f * i, 0, 0), eng::Vec3(0, 0, 200));
        for (const char* name : {"TruckA", "TruckB"}) setup.manager->playerCarList.emplace_back(world.CreatePrototype(name));
    }
    // Gives the first mission that is switched on, or -1 if none is.
    int ActiveMission() const {
        const auto missions = MissionSO::GetMissions();
        for (size_t i = 0; i < missions.size(); ++i)
            if (missions[i]->activeSelf()) return static_cast<int>(i);
        return -1;
    }

    MissionSetup setup{world};
};

// Past the end the index goes back to 0 and is not taken modulo the count: with three missions a
// saved 7 gives 0, not 1. The corrected index is also written back to the save.
TEST_F(MyGameManagerTest, TheSavedIndexPicksTheMissionAndWrapsPastTheLast) {
    const struct {
        int32_t saved, mission;
    } cases[] = {{1, 1}, {3, 0}, {7, 0},
                 // A broken save: mission 0 is played and counted as mission 0, not as -1.
                 {-1, 0}, {-40, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE("saved " + std::to_string(c.saved));
        eng::World w;  // one world start each
        eng::PhysicsWorld p{w};
        eng::TweenSystem t{w};
        MissionSetup s{w};
        for (int i = 0; i < 3; ++i) s.Add(MissionType::Time, eng::Vec3(100.0f * i, 0, 0), eng::Vec3(0, 0, 200));
        GameSaver::CLevel(c.saved);
        w.Step(kFrame);
        const auto missions = MissionSO::GetMissions();
        ASSERT_EQ(missions.size(), 3u);
        EXPECT_TRUE(missions[static_cast<size_t>(c.mission)]->activeSelf());
        EXPECT_EQ(Mission::cMission->object(), missions[static_cast<size_t>(c.mission)]);
        EXPECT_EQ(GameSaver::CLevel(), c.mission);
        EXPECT_GT(Mission::cMission->missionTime, 0) << "the mission was set up";
    }
}

// The save says 0 but mission 2 is already on, so the save is changed to 2 and mission 0 stays
// off.
TEST_F(MyGameManagerTest, AMissionAlreadyOnInTheSceneWins) {
    MissionSO::GetMissions()[2]->SetActive(true);
    GameSaver::CLevel(0);
    world.Step(kFrame);
    EXPECT_EQ(GameSaver::CLevel(), 2);
    EXPECT_EQ(ActiveMission(), 2);
    EXPECT_FALSE(MissionSO::GetMissions()[0]->activeSelf());
    EXPECT_EQ(Mission::cMission->object(), MissionSO::GetMissions()[2]);
}

// The mission's pitch of 20 and roll of 10 are dropped and its heading of 90 is kept. The saved
// truck index 1 picks the second prefab, TruckB.
TEST_F(MyGameManagerTest, TheChosenTruckStartsOneUnitAboveTheMissionHeadingItsWayAndLevel) {
    eng::Object* m = MissionSO::GetMissions()[1];
    m->transform().SetLocalPosition(eng::Vec3(10, 2, 30));
    m->transform().SetLocalEulerAngles(eng::Vec3(20, 90, 10));
    GameSaver::CLevel(1);
    GameSaver::PlayerCCar(1);
    world.Step(kFrame);
    eng::Object* truck = world.Find("TruckB");
    ASSERT_TRUE(truck);
    EXPECT_FALSE(world.Find("TruckA"));
    EXPECT_LT(glm::distance(truck->transform().position(), eng::Vec3(10, 3, 30)), 1e-4f);
    const eng::Vec3 e = truck->transform().eulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-3);
    // Brings the angle into the range around 0, so that 359.9995 counts as -0.0005 and not as a
    // full turn away.
    EXPECT_NEAR(std::fmod(e.x + 180, 360) - 180, 0, 1e-3) << "no pitch";
    EXPECT_NEAR(std::fmod(e.z + 180, 360) - 180, 0, 1e-3) << "no roll";
}

// The truck has to be there before the first step, or one from the list would be created.
TEST_F(MyGameManagerTest, ATruckAlreadyInTheSceneIsTheOneUsed) {
    eng::Object* existing = world.CreateObject("ExistingTruck");
    existing->AddComponent<PlayerCar>();
    world.Step(kFrame);
    EXPECT_FALSE(world.Find("TruckA"));
    EXPECT_FALSE(world.Find("TruckB"));
    EXPECT_EQ(PlayerCar::playerCarGo.get(), existing);
}

TEST_F(MyGameManagerTest, CopiesTheGarageSettingsAndThePlayerMapOnce) {
    setup.manager->garageSettings = world.CreatePrototype("GarageSettings");
    setup.manager->PlayerMap = world.CreatePrototype("PlayerMap");
    world.Step(kFrame);
    // A second step, because copying on every frame would show up as two of each.
    world.Step(kFrame);
    size_t garage = 0, maps = 0;
    for (const eng::Object* r : world.roots()) {
        garage += r->name() == "GarageSettings";
        maps += r->name() == "PlayerMap";
    }
    EXPECT_EQ(garage, 1u);
    EXPECT_EQ(maps, 1u);
    ASSERT_TRUE(setup.manager->playerMapObj);
    EXPECT_EQ(setup.manager->playerMapObj->name(), "PlayerMap");
    EXPECT_FALSE(setup.manager->playerMapObj->isPrototype());
}

}  // namespace
