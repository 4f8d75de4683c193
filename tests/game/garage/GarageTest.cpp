/*
 * Loads the garage scene, presses its buttons by path, and checks the panels, labels, camera
 * position and stored values that follow. Saved state such as the truck, its health and the
 * graphics level is written through GameSaver before Open(), because the screen takes it up as it
 * loads. A press is checked at once where the effect must be immediate, while Run and Step let
 * frames pass for camera moves, fades and scene changes. Expected prices and bar values are worked
 * out from GarageSettings, so they follow the tuning data.
 */
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/garage/GarageSettings.h"
#include "game/garage/UpgradeBarSprites.h"
#include "game/state/GameSaver.h"
#include "game/ui/UIWorld.h"
#include "tests/game/garage/GarageFixture.h"

namespace {

// Returns a copy, so a position read earlier stays put while the camera moves on.
eng::Vec3 CameraAt(const eng::World& w) { return w.Find("Main Camera")->transform().position(); }
// Viewpoints are numbered from zero like the truck index, while the truck objects count from one:
// truck 4 looks from p4 but is the object Car5.
eng::Vec3 ViewOf(const eng::World& w, int i) {
    return w.Find("Viewpoints")->FindChild("p" + std::to_string(i))->transform().position();
}
// The price of one missing health point for a truck. It goes through the garage's settings object,
// so the tests call it after Open().
int32_t Rate(int32_t car) { return GarageSettings::garageSceneSettings->RepairRate(car); }

TEST_F(GarageTest, StartsOnTheSavedTruckWithEveryTruckOwnedAndTheCameraWhereTheSceneHasIt) {
    GameSaver::PlayerCCar(5);
    GameSaver::PlayerMoney(1234.4f);
    // The camera is read straight after loading, before the first frame, so start is the place the
    // scene file gives it. The comparison after a second of running then shows that beginning on
    // truck 5 starts no camera move.
    const eng::Vec3 start = [&] {
        std::string err;
        EXPECT_TRUE(world.LoadSceneNow("GarageScene", &err)) << err;
        return CameraAt(world);
    }();
    world.Step(kFrame);
    garage = world.Find("Canvas")->GetComponent<UIGarage>();
    EXPECT_EQ(garage->cCar, 5);
    EXPECT_EQ(garage->carList.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(GameSaver::GetPlayerCars(i)) << i;
        EXPECT_EQ(garage->carList[static_cast<size_t>(i)]->name(), "p" + std::to_string(i));
    }
    EXPECT_EQ(Label("Canvas/Money/Label"), "T$1,234");
    Run(1);
    EXPECT_EQ(CameraAt(world), start);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GarageTest, AppliesTheStoredGraphicsLevel) {
    for (int32_t level : {-1, 0, 3}) {
        SCOPED_TRACE(level);
        // The quality settings are global and would carry over from the previous level, so each
        // round starts from the defaults. They are put back once more after the loop for the tests
        // that follow.
        eng::QualitySettings::Get() = eng::QualitySettings();
        GameSaver::CShadows(level);
        Open();
        // Level -1 gives a far plane of 125 and no shadows, 0 gives 200 and 3 gives 400, both with
        // shadows on.
        EXPECT_EQ(world.Find("Main Camera")->GetComponent<eng::Camera>()->farClipPlane,
                  level == -1 ? 125.0f : level == 0 ? 200.0f : 400.0f);
        EXPECT_EQ(eng::QualitySettings::Get().shadows == eng::ShadowQuality::Disable, level == -1);
    }
    eng::QualitySettings::Get() = eng::QualitySettings();
}

TEST_F(GarageTest, LeftAndRightWrapAroundAndTheCameraTravelsToTheTrucksViewpoint) {
    struct Case {
        int32_t from;
        const char* button;
        int32_t to;
    };
    // There are nine trucks, so right from 8 must give 0 and left from 0 must give 8. The two
    // cases from 3 cover plain steps.
    for (const Case& c : {Case{8, "BtnR", 0}, Case{0, "BtnL", 8}, Case{3, "BtnR", 4}, Case{3, "BtnL", 2}}) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.button);
        GameSaver::PlayerCCar(c.from);
        Open();
        ASSERT_TRUE(Press(std::string(kMain) + "/" + c.button));
        EXPECT_EQ(garage->cCar, c.to);
        // The two waits bracket the move: it must be unfinished after 0.25 s and over by 0.55 s.
        Run(0.25f);
        EXPECT_GT(glm::distance(CameraAt(world), ViewOf(world, c.to)), 0.1f);  // still on its way
        Run(0.3f);
        EXPECT_LT(glm::distance(CameraAt(world), ViewOf(world, c.to)), 1e-3f);
        // Browsing saves nothing.
        EXPECT_EQ(GameSaver::PlayerCCar(), c.from);
    }
}

// Taps quicker than the camera's move: it ends where the last one sent it, whichever
// order the moves happen to be kept in (each load reuses them differently).
TEST_F(GarageTest, QuickTapsLeaveTheCameraAtTheLastChosenTruck) {
    for (int taps : {2, 3, 2, 2, 3}) {
        SCOPED_TRACE(taps);
        GameSaver::PlayerCCar(0);
        Open();
        // The loop runs no frames of its own between presses, so several moves are requested
        // before the first can finish.
        for (int i = 0; i < taps; ++i) ASSERT_TRUE(Press(std::string(kMain) + "/BtnR"));
        Run(0.6f);
        EXPECT_EQ(garage->cCar, taps);
        EXPECT_LT(glm::distance(CameraAt(world), ViewOf(world, taps)), 1e-3f);
        // One more while it moves: on from where it is, without a jump.
        ASSERT_TRUE(Press(std::string(kMain) + "/BtnL"));
        // Shorter than a full move, so the camera is still between two trucks when the next press
        // turns it round.
        Run(0.1f);
        ASSERT_TRUE(Press(std::string(kMain) + "/BtnR"));
        // From here the distance to the final truck may not grow in any frame. An older move still
        // pulling, or a jump to a start point, would raise it; the 1e-4 allows for rounding.
        float last = glm::distance(CameraAt(world), ViewOf(world, taps));
        for (int frame = 0; frame < 40; ++frame) {
            world.Step(kFrame);
            const float now = glm::distance(CameraAt(world), ViewOf(world, taps));
            EXPECT_LE(now, last + 1e-4f) << frame;
            last = now;
        }
        EXPECT_LT(last, 1e-3f);
    }
}

TEST_F(GarageTest, RepairButtonAndPriceFollowTheStoredHealth) {
    struct Case {
        int32_t hp;
        bool shown;
        int32_t missing;  // points the price counts
    };
    // The price counts the points up to 100, so health 40 costs 60 times the rate. At 100 the
    // button is hidden and its price is not looked at.
    for (const Case& c : {Case{100, false, 0}, Case{99, true, 1}, Case{40, true, 60}, Case{0, true, 100}}) {
        SCOPED_TRACE(c.hp);
        GameSaver::PlayerCCar(2);
        GameSaver::SaveCHP(2, c.hp);
        Open();
        EXPECT_EQ(Active(std::string(kMain) + "/BtnRepair"), c.shown);
        if (c.shown) {
            EXPECT_EQ(Label(std::string(kMain) + "/BtnRepair/Price"), UIWorld::FormatMoney(Rate(2) * c.missing));
        }
    }
}

TEST_F(GarageTest, ExactMoneyRepairsLeavingNothingAndTheButtonGoesAtOnce) {
    GameSaver::PlayerCCar(4);
    GameSaver::SaveCHP(4, 30);
    Open();
    const int32_t price = Rate(4) * 70;
    // Health 30 leaves 70 points to pay for. Money equal to the price is the boundary: it must be
    // accepted and leave exactly zero.
    GameSaver::PlayerMoney(static_cast<float>(price));
    EXPECT_TRUE(Active("Car5/Smoke"));
    ASSERT_TRUE(Press(std::string(kMain) + "/BtnRepair"));
    // No frame is run after the press, so smoke, health, label and button must all change within
    // the press itself.
    EXPECT_FALSE(Active("Car5/Smoke"));
    EXPECT_EQ(GameSaver::PlayerMoney(), 0.0f);
    EXPECT_EQ(GameSaver::LoadCHP(4), 100);
    EXPECT_FALSE(Active(std::string(kMain) + "/BtnRepair"));
    EXPECT_EQ(Label("Canvas/Money/Label"), "T$0");
    EXPECT_TRUE(Playing(repair));
    EXPECT_FALSE(Active("Canvas/PanelNoM"));
}

TEST_F(GarageTest, TooLittleMoneyOpensTheNoMoneyPanelEveryTimeAndChangesNothing) {
    GameSaver::PlayerCCar(7);
    GameSaver::SaveCHP(7, 10);
    Open();
    // Half a unit short of the price for 90 points, so a check that rounded the money first would
    // let the repair through.
    GameSaver::PlayerMoney(static_cast<float>(Rate(7) * 90) - 0.5f);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(Press(std::string(kMain) + "/BtnRepair"));
        // At once and fully opaque, also after the fade-out of the last time it closed.
        EXPECT_TRUE(Active("Canvas/PanelNoM"));
        EXPECT_EQ(Obj("Canvas/PanelNoM")->GetComponent<eng::CanvasGroup>()->alpha, 1.0f);
        EXPECT_EQ(GameSaver::LoadCHP(7), 10);
        EXPECT_EQ(GameSaver::PlayerMoney(), static_cast<float>(Rate(7) * 90) - 0.5f);
        EXPECT_TRUE(Active(std::string(kMain) + "/BtnRepair"));
        // No video to watch: nothing is granted and the panel stays.
        ASSERT_TRUE(Press("Canvas/PanelNoM/Card/BtnNoMAds"));
        // Long enough for a fade-out to finish, so a panel that had begun to close would be
        // inactive by now.
        Run(0.3f);
        EXPECT_TRUE(Active("Canvas/PanelNoM"));
        ASSERT_TRUE(Press("Canvas/PanelNoM/Card/BtnNomB"));
        Run(0.3f);
        EXPECT_FALSE(Active("Canvas/PanelNoM"));
    }
}

TEST_F(GarageTest, BarsAndSwatchShowTheChosenTruckAtItsTopLevel) {
    GameSaver::PlayerCCar(6);
    GameSaver::SetCarColor(6, 10);
    Open();
    const UpgradeBarSprites& bars = *UpgradeBarSprites::instance;
    const GarageSettings& gs = *GarageSettings::garageSceneSettings;
    // The first and third bars stand 0.3 above the truck's base value, while the second shows its
    // base unchanged.
    EXPECT_NEAR(bars.uPB1->value, gs.carUpgrBarList[6].uPB1 + 0.3f, 1e-5f);
    EXPECT_NEAR(bars.uPB2->value, gs.carUpgrBarList[6].uPB2, 1e-5f);
    EXPECT_NEAR(bars.uPB3->value, gs.carUpgrBarList[6].uPB3 + 0.3f, 1e-5f);
    EXPECT_EQ(bars.uPBC->color, gs.upgrColorList[10].ToColor());
    // A truck never painted wears the colour of its own index.
    ASSERT_TRUE(Press(std::string(kMain) + "/BtnR"));
    EXPECT_EQ(bars.uPBC->color, gs.upgrColorList[7].ToColor());
}

TEST_F(GarageTest, PlaySavesTheChosenTruckAndBackLeavesForTheMainMenu) {
    GameSaver::PlayerCCar(1);
    Open();
    ASSERT_TRUE(Press(std::string(kMain) + "/BtnR"));
    ASSERT_TRUE(Press("Canvas/BtnB"));
    Run(0.4f);
    EXPECT_EQ(world.sceneName(), "MainMenuScene");
    // The garage was showing truck 2 when it was left, yet the stored choice is still 1.
    EXPECT_EQ(GameSaver::PlayerCCar(), 1);

    Open();
    ASSERT_TRUE(Press(std::string(kMain) + "/BtnR"));
    ASSERT_TRUE(Press(std::string(kMain) + "/BtnPlay"));
    EXPECT_EQ(GameSaver::PlayerCCar(), 2);
}

TEST_F(GarageTest, BackFromTheUpgradesPanelReturnsToTheMainPanel) {
    Open();
    ASSERT_TRUE(Press(std::string(kMain) + "/BtnUpgr"));
    Run(0.3f);
    EXPECT_TRUE(Active(kUpgr));
    EXPECT_FALSE(Active(kMain));
    // The same button leaves the garage when pressed on the main panel; with the upgrades open it
    // goes back one panel and the scene stays.
    ASSERT_TRUE(Press("Canvas/BtnB"));
    Run(0.3f);
    EXPECT_FALSE(Active(kUpgr));
    EXPECT_TRUE(Active(kMain));
    EXPECT_EQ(world.sceneName(), "GarageScene");
}

}  // namespace
