/*
 * Checks the two buttons that lead out of the main menu and the garage on tiny scenes holding just
 * a canvas, its screen component and one button. The constructor registers the component types and
 * writes the templates and scenes, so a test only has to open a scene, press and run. The click
 * sound and the loading screen are checked right after the press, and the new scene once 0.4 s
 * have passed.
 */
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/garage/GarageTypes.h"
#include "game/garage/UIGarage.h"
#include "game/state/GameSaver.h"
#include "game/state/StateTypes.h"
#include "game/ui/UIClickSound.h"
#include "game/ui/UiTypes.h"
#include "tests/game/state/SceneFixture.h"

namespace {

// The main menu's continue button and the garage's play button, each on a canvas with
// its screen component, as the shipped scenes wire them.
class MenuButtonsTest : public SceneTest {
protected:
    MenuButtonsTest() {
        // The scene files name components by type, so the types have to be known before a scene is
        // loaded.
        RegisterGameStateTypes();
        RegisterGameUiTypes();
        RegisterGameGarageTypes();
        // The click sound's state is static and outlasts a test. Without this reset a leftover
        // true would satisfy the check that a press sets it up.
        UIClickSound::init = false;
        UIClickSound::clickSound.reset();
        // Registered under the same name that the ClickSound template gives for its clip, which is
        // how ClickPlaying can recognise it among the sources.
        click = eng::AudioClips::Register("garage-test/click", 0.1f);
        Write("templates/ClickSound.json", R"({ "object": { "name": "ClickSound",
            "components": [ { "type": "UIClickSound", "fields": { "clickAudioClip": "garage-test/click" } } ] } })");
        Write("templates/CanvasLoading.json", R"({ "object": { "name": "CanvasLoading" } })");
        Write("scenes/MainMenuScene.json", R"({ "objects": [ { "name": "Canvas",
            "components": [ { "type": "UIMainMenu", "fields": { "btnContinue": "Canvas/BtnContinue:Button" } } ],
            "children": [ { "name": "BtnContinue", "components": [ { "type": "Button" } ] } ] } ] })");
        Write("scenes/GarageScene.json", R"({ "objects": [ { "name": "Canvas",
            "components": [ { "type": "UIGarage", "fields": { "btnPlay": "Canvas/BtnPlay:Button" } } ],
            "children": [ { "name": "BtnPlay", "components": [ { "type": "Button" } ] } ] } ] })");
        // Gives the play button's load a scene to arrive in.
        WriteMarkerScene("WorldNew");
    }

    // Loads a screen and runs its first frame, where it wires its buttons.
    void Open(const std::string& scene) {
        Load(scene);
        world.Step(kFrame);
    }
    bool Press(const char* path) { return world.Find(path)->GetComponent<eng::Button>()->Press(); }
    // Tests ask this before running more frames, while the click can still be heard.
    bool ClickPlaying() const {
        for (const eng::AudioSource* s : audio.sources())
            if (s->clip == click && s->isPlaying()) return true;
        return false;
    }

    eng::AudioClip click;
};

TEST_F(MenuButtonsTest, ContinueClicksAndLeavesForTheGarage) {
    Open("MainMenuScene");
    ASSERT_TRUE(Press("Canvas/BtnContinue"));
    EXPECT_TRUE(UIClickSound::init);
    EXPECT_TRUE(ClickPlaying());
    EXPECT_EQ(CountRoots("CanvasLoading"), 1u);  // one handler, one request
    Run(0.4f);
    EXPECT_EQ(world.sceneName(), "GarageScene");
}

TEST_F(MenuButtonsTest, PlayStoresTheShownTruckAndLoadsTheWorld) {
    GameSaver::PlayerCCar(5);
    Open("GarageScene");
    auto* garage = world.Find("Canvas")->GetComponent<UIGarage>();
    EXPECT_EQ(garage->cCar, 5);

    // Only the play button saves the choice.
    garage->cCar = 7;
    EXPECT_EQ(GameSaver::PlayerCCar(), 5);
    ASSERT_TRUE(Press("Canvas/BtnPlay"));
    // The choice is stored during the press, before the next scene replaces the garage.
    EXPECT_EQ(GameSaver::PlayerCCar(), 7);
    EXPECT_TRUE(ClickPlaying());
    EXPECT_EQ(CountRoots("CanvasLoading"), 1u);
    Run(0.4f);
    EXPECT_EQ(world.sceneName(), "WorldNew");
}

}  // namespace
