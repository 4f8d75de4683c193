#include "game/ui/UIStore.h"

#include "engine/ui/Button.h"
#include "tests/game/missions/WorldFixture.h"

namespace {

class UIStoreTest : public WorldTest {
protected:
    UIStoreTest() {
        LoadWorldNew();
        world.Step(kFrame);
        Find("Canvas/PanelMission/BtnMStart")->GetComponent<eng::Button>()->Press();
        Run(0.3f);
        UIClickSound::init = false;  // so a click from here on shows
    }
    eng::Button* Boost(const std::string& name) const {
        return Find("Canvas/PanelStore/" + name)->GetComponent<eng::Button>();
    }
    bool Badge(const std::string& name) const { return Active("Canvas/PanelStore/" + name + "/Badge"); }
};

TEST_F(UIStoreTest, TheFirstBoostIsFreeAndTheOthersThenAskForAVideo) {
    for (const char* b : {"BtnCargo", "BtnSpeed", "BtnRepair"}) EXPECT_FALSE(Badge(b));
    ASSERT_TRUE(Boost("BtnCargo")->Press());
    EXPECT_TRUE(Mission::cMission->attachCargo) << "the cargo boost takes effect when the load is made";
    EXPECT_FALSE(Boost("BtnCargo")->IsPressable());
    EXPECT_FALSE(Badge("BtnCargo"));
    EXPECT_TRUE(Badge("BtnSpeed"));
    EXPECT_TRUE(Badge("BtnRepair"));
    EXPECT_FALSE(UIClickSound::init) << "boost buttons play no click";

    // No network has a video ready: the request grants nothing and the boost stays on offer.
    ASSERT_TRUE(Boost("BtnRepair")->Press());
    Run(0.5f);
    EXPECT_TRUE(Boost("BtnRepair")->IsPressable());
    EXPECT_TRUE(Badge("BtnRepair"));
}

TEST_F(UIStoreTest, TakingNoBoostStartsWithLooseCargo) {
    Find("Canvas/PanelStore/BtnStoreContinue")->GetComponent<eng::Button>()->Press();
    EXPECT_TRUE(Mission::cMission->activeM);
    EXPECT_FALSE(Mission::cMission->attachCargo);
}

}  // namespace
