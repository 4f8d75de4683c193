/*
 * Stores a health for car 3, loads a garage scene afresh, steps it once and reads the smoke's
 * visibility, its size and the health kept by the component. The store is written before the load,
 * so every case starts from a new truck. The last part keeps the loaded scene and calls SetSmoke
 * directly after a save.
 */
#include "game/state/GameSaver.h"
#include "game/world/GarageSmoke.h"
#include "game/world/WorldTypes.h"
#include "tests/game/state/SceneFixture.h"

namespace {

class GarageSmokeTest : public SceneTest {
protected:
    GarageSmokeTest() { RegisterGameWorldTypes(); }
};

TEST_F(GarageSmokeTest, GrowsAsTheStoredHealthFallsAndShowsBelowSeventy) {
    Write("scenes/Garage.json", R"({ "objects": [ { "name": "Truck", "components": [
        { "type": "GarageSmoke", "fields": { "cCar": 3, "smokeObject": "Truck/Smoke" } } ],
        "children": [ { "name": "Smoke" } ] } ] })");
    struct Case {
        int stored;
        bool shown;
        float scale;
        float cCarHp;
    };
    // The expected scale is (100 - health) / 100 with the health held to 1..100: 69 gives 0.31, 0
    // and -5 count as 1 and give 0.99, 250 counts as 100 and gives 0. At 70 the scale is already
    // 0.3 but the smoke is still hidden.
    const Case cases[] = {
        {100, false, 0.0f, 100}, {70, false, 0.3f, 70}, {69, true, 0.31f, 69}, {20, true, 0.8f, 20},
        {2, true, 0.98f, 2},     {1, true, 0.99f, 1},   {0, true, 0.99f, 1},   {-5, true, 0.99f, 1},
        {250, false, 0.0f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameSaver::SaveCHP(3, c.stored);
        Load("Garage");
        world.Step(kFrame);
        const eng::Object* smoke = world.Find("Truck/Smoke", true);
        EXPECT_EQ(smoke->activeSelf(), c.shown);
        EXPECT_NEAR(smoke->transform().localScale().x, c.scale, 1e-5f);
        EXPECT_NEAR(smoke->transform().localScale().z, c.scale, 1e-5f);
        EXPECT_EQ(world.Find("Truck")->GetComponent<GarageSmoke>()->cCarHp, c.cCarHp);
    }
    // After a repair the garage asks again.
    GameSaver::SaveCHP(3, 100);
    world.Find("Truck")->GetComponent<GarageSmoke>()->SetSmoke();
    EXPECT_FALSE(world.Find("Truck/Smoke", true)->activeSelf());
}

}  // namespace
