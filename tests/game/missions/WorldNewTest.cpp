// The shipped world scene as a mission catalogue.
#include "engine/content/ContentLoader.h"
#include "game/missions/DestinationPoint.h"
#include "game/missions/MissionSO.h"
#include "game/missions/MyGameManager.h"
#include "tests/game/missions/WorldFixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

namespace {

class WorldNewTest : public WorldTest {};

TEST_F(WorldNewTest, EveryMissionIsOffAtFirstAndLeadsToItsCandidateDestination) {
    LoadWorldNew();
    std::ifstream data(eng::ContentRoot() / "data" / "missions.json");
    const auto candidates = nlohmann::json::parse(data)["missions"];
    const auto missions = MissionSO::GetMissions();
    // Missions and JSON entries are paired by index in the loop, so the sizes have to agree before
    // candidates[i] is read. The fatal assertions end the test first, and the minimum of ten gives
    // the firstTen set its full range.
    ASSERT_GE(missions.size(), 10u);
    ASSERT_EQ(missions.size(), candidates.size());
    std::set<MissionType> types, firstTen;
    bool sceneMoney = false, sceneTime = false;
    for (size_t i = 0; i < missions.size(); ++i) {
        SCOPED_TRACE(missions[i]->name());
        EXPECT_EQ(missions[i]->name(), "Mission" + std::to_string(i));
        EXPECT_FALSE(missions[i]->activeSelf());
        const auto* m = missions[i]->GetComponent<Mission>();
        ASSERT_TRUE(m);
        const auto* dp = missions[i]->GetComponentInChildren<DestinationPoint>(true);
        ASSERT_TRUE(dp);
        const auto& want = candidates[i]["destination"];
        const eng::Vec3 at = dp->transform().position();
        // The marker in the scene may differ from the JSON by less than 0.05 units, which absorbs
        // float rounding but not a moved destination.
        EXPECT_LT(glm::distance(at, eng::Vec3(want[0].get<float>(), want[1].get<float>(), want[2].get<float>())), 0.05f);
        const float d = glm::distance(missions[i]->transform().position(), at);
        EXPECT_GE(d, 150);
        EXPECT_LE(d, 1200);
        types.insert(m->missionType);
        if (i < 10) firstTen.insert(m->missionType);
        // The flags add up over the whole loop, so one mission with nonzero money and one with
        // nonzero time are enough, and they need not be the same mission.
        sceneMoney |= m->missionMoney != 0;
        sceneTime |= m->missionTime != 0;
    }
    EXPECT_EQ(types.size(), 5u);
    // The set drops duplicates, so five here as well as in the full set means the first ten
    // missions already include every type that occurs in the scene.
    EXPECT_EQ(firstTen.size(), 5u);
    EXPECT_EQ(missions[0]->GetComponent<Mission>()->missionType, MissionType::Time) << "the first mission teaches";
    EXPECT_TRUE(sceneMoney);
    EXPECT_TRUE(sceneTime);
    const auto* gm = MyGameManager::myGameManager.get();
    ASSERT_TRUE(gm);
    EXPECT_TRUE(gm->winSound);
    EXPECT_TRUE(gm->fSound);
}

}  // namespace
