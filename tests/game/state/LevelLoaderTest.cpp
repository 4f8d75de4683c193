/*
 * Steps a small world of JSON scenes and checks which scene is live, and when, after LevelLoader's
 * static load calls. A call puts up a CanvasLoading root at once and the switch follows about a
 * third of a second later, so the tests clear `loaded`, make the call and step time to either side
 * of that moment. Advertising state is static and outlives a test, which is why it is reset before
 * use.
 */
#include "game/state/LevelLoader.h"
#include "game/state/StateTypes.h"
#include "tests/game/Ads/AdsTestSupport.h"
#include "tests/game/state/SceneFixture.h"

namespace {

class LevelLoaderTest : public SceneTest {
protected:
    LevelLoaderTest() {
        RegisterGameStateTypes();
        ResetAds();
        Write("templates/CanvasLoading.json", R"({ "object": { "name": "CanvasLoading" } })");
        Write("scenes/StartScene.json", R"({ "objects": [ { "name": "Start", "components": [ { "type": "StartSceneScript" } ] } ] })");
        for (const char* scene : {"MainMenuScene", "GarageScene", "WorldNew"}) WriteMarkerScene(scene);
        // Records scene names in load order. A test's own Load is recorded too, so tests that
        // compare the list clear it first.
        world.AddSceneLoadedListener([this](const std::string& name) { loaded.push_back(name); });
    }

    std::vector<std::string> loaded;
};

struct LoadCase {
    void (*load)();
    const char* scene;
};

TEST_F(LevelLoaderTest, EachLoadShowsTheOverlayAtOnceAndSwitchesAfterAThirdOfASecond) {
    for (const LoadCase& c : {LoadCase{&LevelLoader::LoadMainMenu, "MainMenuScene"}, LoadCase{&LevelLoader::LoadGarage, "GarageScene"},
                              LoadCase{&LevelLoader::LoadWorld, "WorldNew"}}) {
        SCOPED_TRACE(c.scene);
        Load("StartScene");
        Run(0.5f);  // the start scene's own hand-over to the menu
        loaded.clear();
        c.load();
        EXPECT_EQ(CountRoots("CanvasLoading"), 1u);
        // Run rounds to whole frames: 0.33 s is 20 frames, about 0.333 s, with the switch still
        // pending. The 3 frames of the next Run bring it to about 0.383 s.
        Run(0.33f);
        EXPECT_TRUE(loaded.empty());
        Run(0.05f);
        EXPECT_EQ(loaded, std::vector<std::string>{c.scene});
        EXPECT_EQ(CountRoots("CanvasLoading"), 0u);  // it went with the scene it covered
        EXPECT_EQ(CountRoots(std::string(c.scene) + "Root"), 1u);
    }
}

TEST_F(LevelLoaderTest, LeavingCancelsTheOldScenesTweensAndDelayedCalls) {
    Load("WorldNew");
    eng::Object* panel = world.Find("WorldNewRoot");
    bool pauseFired = false, fadeDone = false;
    // Both this call and the fade below fall due before the switch, at 0.15 s and 0.25 s. Flags
    // that stay false therefore show that the load call itself cancels them, not the later removal
    // of the scene.
    tweens.DelayedCall(0.15f, [&] { pauseFired = true; });
    tweens.Value(panel, 0.0f, 1.0f, 0.25f, [](float) {}).SetUnscaled().OnComplete([&] { fadeDone = true; });
    LevelLoader::LoadGarage();
    Run(0.5f);
    EXPECT_FALSE(pauseFired);
    EXPECT_FALSE(fadeDone);
    EXPECT_EQ(world.sceneName(), "GarageScene");
}

TEST_F(LevelLoaderTest, ASecondRequestInsideTheDelayReplacesTheFirst) {
    Load("WorldNew");
    loaded.clear();
    LevelLoader::LoadMainMenu();
    Run(0.2f);
    LevelLoader::LoadGarage();
    // The second request leaves the first one's overlay standing and replaces just its pending
    // switch.
    EXPECT_EQ(CountRoots("CanvasLoading"), 2u);
    Run(0.2f);  // past the first request's switch time
    EXPECT_TRUE(loaded.empty());
    Run(1.2f);
    EXPECT_EQ(loaded, std::vector<std::string>{"GarageScene"});
}

TEST_F(LevelLoaderTest, LeavingAPausedWorldRunsTheNextSceneAtNormalSpeed) {
    Load("WorldNew");
    // In scaled time a third of a second would last almost an hour here, so the load call has to
    // restore the scale before the delay runs, not at the switch.
    world.SetTimeScale(0.0001f);
    LevelLoader::LoadGarage();
    EXPECT_EQ(world.time().timeScale, 1.0f);
    Run(0.4f);  // real time: the switch no longer crawls
    EXPECT_EQ(world.sceneName(), "GarageScene");
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(LevelLoaderTest, ReloadingTheWorldBuildsItAfresh) {
    Load("WorldNew");
    eng::Object* before = world.Find("WorldNewRoot");
    // The new name marks this instance; a root built again from the JSON is called WorldNewRoot.
    before->SetName("Changed");
    loaded.clear();
    LevelLoader::LoadWorld();
    Run(0.4f);
    LevelLoader::LoadWorld();
    Run(0.4f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"WorldNew", "WorldNew"}));
    EXPECT_EQ(CountRoots("Changed"), 0u);
    EXPECT_EQ(CountRoots("WorldNewRoot"), 1u);
}

TEST_F(LevelLoaderTest, TheStartSceneStartsAdvertisingThenMovesToTheMainMenu) {
    Load("StartScene");
    EXPECT_FALSE(AdsManager::init);
    world.Step(kFrame);
    EXPECT_TRUE(AdsManager::init);
    EXPECT_EQ(CountRoots("CanvasLoading"), 1u);
    Run(0.35f);
    EXPECT_EQ(world.sceneName(), "MainMenuScene");
}

TEST(AdsManagerTest, WithoutAVideoTheRewardNeverRunsAndTheTurnStillPasses) {
    ResetAds();
    bool rewarded = false;
    // The two calls flip adsType to true and then back to false, so the turn alternates although
    // neither callback runs.
    AdsManager::ShowRewardedAd([&] { rewarded = true; });
    EXPECT_TRUE(AdsManager::init);
    EXPECT_TRUE(AdsManager::adsType);
    AdsManager::ShowRewardedAd([&] { rewarded = true; });
    EXPECT_FALSE(AdsManager::adsType);
    EXPECT_FALSE(rewarded);
    ResetAds();
}

TEST_F(LevelLoaderTest, ScenarioOperationsLoadByName) {
    const auto* op = eng::TypeRegistry::Get().FindStaticOperation("LevelLoader.LoadLevel");
    ASSERT_NE(op, nullptr);
    EXPECT_THROW((*op)(eng::Json::array()), eng::FieldError);
    Load("WorldNew");
    (*op)(eng::Json::array({"GarageScene"}));
    Run(0.4f);
    EXPECT_EQ(world.sceneName(), "GarageScene");
}

}  // namespace
