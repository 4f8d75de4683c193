/*
 * Opens the upgrades panel for a chosen truck and checks its four tabs: three describe upgrade
 * levels and the last one paints the truck. The current tab is a static index that the arrows
 * cycle through and a tap sets directly; highlights, texts and the paint panel all follow it.
 * Tapping a colour changes just the model, Apply stores it, and leaving the tab without applying
 * brings the stored colour back.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/garage/CarPaint.h"
#include "game/garage/GarageSettings.h"
#include "game/garage/UIGarageColors.h"
#include "game/state/GameSaver.h"
#include "tests/game/garage/GarageFixture.h"

namespace {

// The upgrades panel opened from the garage for truck `car`, and the paint tab.
class UpgradesTest : public GarageTest {
protected:
    // Open() loads the scene again, so the panel pointer is fetched anew on each call and an older
    // one must not be used.
    void OpenUpgrades(int32_t car) {
        GameSaver::PlayerCCar(car);
        Open();
        ASSERT_TRUE(Press(std::string(kMain) + "/BtnUpgr"));
        Run(0.3f);
        upgrades = Obj(kUpgr)->GetComponent<UIGarageUpgrades>();
    }
    void Tab(const char* button) {
        ASSERT_TRUE(Press(std::string(kUpgr) + "/Tabs/" + button));
        Run(0.3f);
    }
    // Which tab images, bar images and captions wear the chosen tint.
    std::vector<bool> Highlighted() const {
        // Collected in a fixed order, four tab images, three bars and four captions, so expected
        // lists have eleven entries: tab 0 lights up entries 0, 4 and 7.
        std::vector<bool> out;
        for (auto& i : upgrades->imageList) out.push_back(i->color == upgrades->selectedColor);
        for (auto& i : upgrades->sliderImageList) out.push_back(i->color == upgrades->selectedColor);
        for (auto& t : upgrades->textList) out.push_back(t->color == upgrades->selectedColor);
        return out;
    }
    // Reads the colour on the model, which can differ from the stored one during a preview. Object
    // names count from one, so truck 4 is Car5.
    eng::Color Paint(int32_t car) const {
        return Obj("Car" + std::to_string(car + 1) + "/Paintwork")->GetComponent<eng::MeshRenderer>()->color;
    }
    eng::Color Palette(int32_t i) const { return GarageSettings::garageSceneSettings->upgrColorList[static_cast<size_t>(i)].ToColor(); }
    std::string ColorButton(int32_t i) const { return std::string(kColor) + "/" + std::to_string(i); }
    bool Marked(int32_t i) const { return Active(ColorButton(i) + "/Mark"); }

    UIGarageUpgrades* upgrades = nullptr;
};

TEST_F(UpgradesTest, TabsCycleBothWaysAndHighlightOnlyTheirOwnElements) {
    OpenUpgrades(3);
    EXPECT_EQ(UIGarageUpgrades::cU, 0);
    EXPECT_EQ(UIGarageUpgrades::cCar, 3);
    //                    images 0..3                 bars 0..2            captions 0..3
    EXPECT_EQ(Highlighted(), (std::vector<bool>{1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0}));
    // Left of tab 0 wraps to 3. The paint tab has no bar, so just its image and its caption are
    // tinted.
    Tab("BtnL");
    EXPECT_EQ(UIGarageUpgrades::cU, 3);
    EXPECT_EQ(Highlighted(), (std::vector<bool>{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
    Tab("BtnR");
    EXPECT_EQ(UIGarageUpgrades::cU, 0);
    for (int expected : {1, 2, 3, 0}) {
        Tab("BtnR");
        EXPECT_EQ(UIGarageUpgrades::cU, expected);
    }
}

TEST_F(UpgradesTest, ATappedTabIsChosenStraightAway) {
    OpenUpgrades(1);
    // The order includes jumps to tabs that are not neighbours, which arrows could not reach in
    // one press.
    for (int32_t tab : {2, 3, 0, 1}) {
        ASSERT_TRUE(Press(std::string(kUpgr) + "/Tabs/Tab" + std::to_string(tab)));
        Run(0.3f);
        EXPECT_EQ(UIGarageUpgrades::cU, tab);
        EXPECT_EQ(Active(kColor), tab == 3);
    }
}

TEST_F(UpgradesTest, LevelRowsDescribeTheTabAndNeverReact) {
    OpenUpgrades(0);
    const GarageSettings& gs = *GarageSettings::garageSceneSettings;
    for (int32_t tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        const CStruct& ids = gs.cList[static_cast<size_t>(tab)];
        EXPECT_EQ(Label(std::string(kUpgr) + "/BtnU1/Descr"), GameLocalization::GetCL(ids.uLevel1DescrId));
        EXPECT_EQ(Label(std::string(kUpgr) + "/BtnU3/Descr"), GameLocalization::GetCL(ids.uLevel3DescrId));
        // Levels 1 and 2 share one text and level 3 has another, the same one the paint tab shows
        // for a colour already in use.
        EXPECT_EQ(Label(std::string(kUpgr) + "/BtnU1/Price"), GameLocalization::GetCL(126));
        EXPECT_EQ(Label(std::string(kUpgr) + "/BtnU2/Price"), GameLocalization::GetCL(126));
        EXPECT_EQ(Label(std::string(kUpgr) + "/BtnU3/Price"), GameLocalization::GetCL(127));
        EXPECT_FALSE(GameLocalization::GetCL(ids.uLevel2DescrId).empty());
        for (const char* row : {"BtnU1", "BtnU2", "BtnU3"}) {
            EXPECT_TRUE(Active(std::string(kUpgr) + "/" + row));
            // The row is visible, yet its button refuses the press.
            EXPECT_FALSE(Press(std::string(kUpgr) + "/" + row));
        }
        EXPECT_FALSE(Active(kColor));
        // After the third round this moves on to the paint tab, which the checks below the loop
        // rely on.
        Tab("BtnR");
    }
    // The paint tab hides the rows and brings up the paint panel.
    EXPECT_FALSE(Active(std::string(kUpgr) + "/BtnU1"));
    EXPECT_TRUE(Active(kColor));
    EXPECT_EQ(GameLocalization::GetCL(91), "Level 1: +5% engine torque");
}

TEST_F(UpgradesTest, MoneyIsRefreshedOnEveryTabChange) {
    OpenUpgrades(0);
    EXPECT_EQ(Label("Canvas/Money/Label"), "T$5,000");
    // Set behind the open panel, so the label can show it only if the tab change reads the money
    // again.
    GameSaver::PlayerMoney(7777.6f);
    Tab("BtnR");
    EXPECT_EQ(Label("Canvas/Money/Label"), "T$7,778");
}

TEST_F(UpgradesTest, ReopeningStartsAtTheFirstTabWithOnlyItHighlighted) {
    OpenUpgrades(2);
    // Two steps left end on tab 2, so finding tab 0 after reopening shows a real reset.
    Tab("BtnL");
    Tab("BtnL");
    ASSERT_TRUE(Press("Canvas/BtnB"));
    Run(0.3f);
    EXPECT_EQ(Highlighted(), std::vector<bool>(11, false));  // all back to normal when it closed
    ASSERT_TRUE(Press(std::string(kMain) + "/BtnUpgr"));
    Run(0.3f);
    EXPECT_EQ(UIGarageUpgrades::cU, 0);
    EXPECT_EQ(Highlighted(), (std::vector<bool>{1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0}));
}

TEST_F(UpgradesTest, PaintTabMarksTheSavedColourOnADisabledApplyButton) {
    OpenUpgrades(4);  // never painted: colour 4
    Tab("BtnL");
    // Goes through all twelve colours, so a second mark would be caught too.
    for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(Marked(i), i == 4) << i;
    EXPECT_EQ(Label(std::string(kColor) + "/BtnUColor/Price"), GameLocalization::GetCL(127));
    EXPECT_FALSE(Press(std::string(kColor) + "/BtnUColor"));
    EXPECT_EQ(Paint(4), Palette(4));
    // Each colour button wears its palette colour.
    EXPECT_EQ(Obj(ColorButton(9))->GetComponent<eng::Image>()->color, Palette(9));
}

TEST_F(UpgradesTest, TappingPreviewsApplyingStoresAndMoneyStays) {
    OpenUpgrades(4);
    Tab("BtnL");
    ASSERT_TRUE(Press(ColorButton(9)));
    EXPECT_EQ(Paint(4), Palette(9));
    EXPECT_TRUE(Marked(9));
    EXPECT_FALSE(Marked(4));
    // Paint is free, which is why the money is still 5000 after applying.
    EXPECT_EQ(Label(std::string(kColor) + "/BtnUColor/Price"), "T$0");
    EXPECT_EQ(GameSaver::GetCarColor(4), 4);  // a preview stores nothing

    ASSERT_TRUE(Press(std::string(kColor) + "/BtnUColor"));
    EXPECT_EQ(GameSaver::GetCarColor(4), 9);
    EXPECT_EQ(GameSaver::PlayerMoney(), 5000.0f);
    EXPECT_TRUE(Playing(buy));
    EXPECT_EQ(Label(std::string(kColor) + "/BtnUColor/Price"), GameLocalization::GetCL(127));
    // Colour 9 is now the stored one, so the button refuses again, as it did for colour 4 at the
    // start.
    EXPECT_FALSE(Press(std::string(kColor) + "/BtnUColor"));
    // Only truck 4 changed.
    EXPECT_EQ(Paint(3), Palette(3));
}

TEST_F(UpgradesTest, LeavingThePaintTabUnappliedBringsTheSavedColourBack) {
    struct Case {
        const char* leave;  // tab button, or back
    };
    // From tab 3, right wraps to 0, left goes to 2 and back closes the panel; each way out must
    // undo the preview.
    for (const Case& c : {Case{"BtnR"}, Case{"BtnL"}, Case{"back"}}) {
        SCOPED_TRACE(c.leave);
        GameSaver::SetCarColor(6, 2);
        OpenUpgrades(6);
        Tab("BtnL");
        // Two previews in a row, so the colour brought back has to be the stored 2 and not the
        // earlier preview 11.
        ASSERT_TRUE(Press(ColorButton(11)));
        ASSERT_TRUE(Press(ColorButton(0)));
        EXPECT_EQ(Paint(6), Palette(0));
        if (std::string(c.leave) == "back") {
            ASSERT_TRUE(Press("Canvas/BtnB"));
            Run(0.3f);
        } else {
            Tab(c.leave);
        }
        EXPECT_FALSE(Active(kColor));
        EXPECT_EQ(Paint(6), Palette(2));
        EXPECT_EQ(GameSaver::GetCarColor(6), 2);
    }
}

}  // namespace
