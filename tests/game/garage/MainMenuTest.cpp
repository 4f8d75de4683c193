/*
 * Works the main menu through its buttons: settings, the new game question, the shop, the
 * interface size and the page of keys. The settings panel steps working values held in UISettings;
 * Back writes them to the preferences and reloads the scene if the language changed, while a new
 * game drops them. Panels take time to open and close, so the helpers run 0.3 s after a press
 * before the next panel is used. The keys page tests build on the same fixture and hand input
 * events straight to the page.
 */
#include "engine/ui/Button.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/garage/StoreScript.h"
#include "game/garage/UIMoreSettings.h"
#include "game/garage/UISettings.h"
#include "engine/ui_render/UiLayout.h"
#include "game/state/GameSaver.h"
#include "game/state/MoreSettings.h"
#include "tests/game/garage/GarageFixture.h"

#include <functional>

namespace {

// The shipped main menu with its settings panel and shop screen, through their buttons.
class MainMenuTest : public GarageTest {
protected:
    static constexpr const char* kRows = "Canvas/PanelSettings/Card/Rows";

    // The helpers return void because the ASSERT macros need it. A failed ASSERT leaves just the
    // helper, and the test that called it goes on.
    void OpenMenu() {
        std::string err;
        ASSERT_TRUE(world.LoadSceneNow("MainMenuScene", &err)) << err;
        // One frame lets the freshly loaded menu start up before a button is pressed.
        world.Step(kFrame);
    }
    void OpenSettings() {
        ASSERT_TRUE(Press("Canvas/PanelMain/BtnSettings"));
        Run(0.3f);
        ASSERT_TRUE(Active("Canvas/PanelSettings"));
    }
    // Besides closing the panel, this press stores the working values, so what a test reads from
    // prefs afterwards is what Back wrote.
    void Back() {
        ASSERT_TRUE(Press("Canvas/PanelSettings/Card/BtnBack"));
        Run(0.3f);
    }
    // The result is dereferenced without a check, so the main menu has to be loaded first.
    UISettings& Settings() const { return *world.FindObjectOfType<UISettings>(true); }
    std::string Row(const std::string& row, const std::string& child) const {
        return std::string(kRows) + "/" + row + "/" + child;
    }
    // Finds which one of a numbered set of children is active. It gives -1 if none is and -2 if
    // more than one is: with 1 and 3 active, shown goes from -1 to 1 and then to -2, where it
    // stays. A test comparing with an index thus also proves that the others are hidden.
    int ShownIndex(const std::string& row, const std::string& list, const std::string& prefix, int count) const {
        int shown = -1;
        for (int i = 0; i < count; ++i)
            if (Active(Row(row, list + "/" + prefix + std::to_string(i)))) shown = shown == -1 ? i : -2;
        return shown;
    }
    // Waits up to 60 frames for a Canvas other than the one present at the call, and passes over
    // frames that have none. It must therefore be called before the reload has replaced the old
    // Canvas, or there is no change left to see.
    bool Reloaded() {
        const eng::Object* before = world.Find("Canvas");
        for (int i = 0; i < 60; ++i) {
            world.Step(kFrame);
            if (world.Find("Canvas") != before && world.Find("Canvas")) return true;
        }
        return false;
    }
};

TEST_F(MainMenuTest, EachValueStepsWithinItsRangeWrappingOnlyTheLanguageAndTheScheme) {
    // Most cases press past the end of a range. Music starts at 10, so three steps up stay at 10
    // and twelve down stop at 0; graphics starts at 1 and stops at -1 and 3; sensitivity starts at
    // 5 and stops at 1 and 10. The language has four values, so one step left of 0 is 3 and five
    // steps right give 1. The scheme has three, so left of 0 is 2 and four steps right give 1.
    const struct {
        const char* row;
        const char* button;
        int presses;
        std::function<int32_t(const UISettings&)> value;
        int32_t expected;
    } cases[] = {
        {"RowMusic", "BtnMR", 3, [](auto& s) { return s.cMusic; }, 10},
        {"RowMusic", "BtnML", 12, [](auto& s) { return s.cMusic; }, 0},
        {"RowGraphics", "BtnShL", 4, [](auto& s) { return s.cSh; }, -1},
        {"RowGraphics", "BtnShR", 6, [](auto& s) { return s.cSh; }, 3},
        {"RowSensitivity", "BtnSensL", 9, [](auto& s) { return s.cSens; }, 1},
        {"RowSensitivity", "BtnSensR", 12, [](auto& s) { return s.cSens; }, 10},
        {"RowLanguage", "BtnLL", 1, [](auto& s) { return s.cLanguage; }, 3},
        {"RowLanguage", "BtnLR", 5, [](auto& s) { return s.cLanguage; }, 1},
        {"RowControls", "BtnCL", 1, [](auto& s) { return s.cControls; }, 2},
        {"RowControls", "BtnCR", 4, [](auto& s) { return s.cControls; }, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.presses));
        // Each case counts from the default values, so nothing stored by an earlier one may
        // remain.
        prefs.DeleteAll();
        // The current language is a static kept outside the preferences, so clearing those does
        // not reset it.
        GameLocalization::cgl = -1;
        OpenMenu();
        OpenSettings();
        for (int i = 0; i < c.presses; ++i) ASSERT_TRUE(Press(Row(c.row, c.button)));
        EXPECT_EQ(c.value(Settings()), c.expected);
        // These keys were deleted above, so finding one would mean that a step had written it
        // before Back.
        EXPECT_FALSE(prefs.HasInt("cMusic") || prefs.HasInt("cShadows") || prefs.HasInt("cSensitivity") ||
                     prefs.HasInt("cControls"))
            << "a step stores nothing";
    }
}

TEST_F(MainMenuTest, ThePanelShowsTheWorkingValues) {
    OpenMenu();
    OpenSettings();
    EXPECT_EQ(Label(Row("RowMusic", "MusicText")), "100%");
    EXPECT_EQ(Label(Row("RowGraphics", "GraphicsText")), "Medium");
    EXPECT_EQ(Label(Row("RowSensitivity", "SensText")), "5");
    EXPECT_EQ(ShownIndex("RowLanguage", "Languages", "Lang", 4), 0);
    EXPECT_EQ(ShownIndex("RowControls", "Schemes", "Scheme", 3), 0);
    // Ten presses take 100% to 0%, ten points a step.
    for (int i = 0; i < 10; ++i) Press(Row("RowMusic", "BtnML"));
    EXPECT_EQ(Label(Row("RowMusic", "MusicText")), "0%");
    // From Medium, level 1, three presses go 0, -1 and then stay at -1, whose name is text 160.
    for (int i = 0; i < 3; ++i) Press(Row("RowGraphics", "BtnShL"));
    EXPECT_EQ(Label(Row("RowGraphics", "GraphicsText")), GameLocalization::GetCL(160));
    // Five presses from -1 reach 3 with one to spare, and the top level's name is text 164.
    for (int i = 0; i < 5; ++i) Press(Row("RowGraphics", "BtnShR"));
    EXPECT_EQ(Label(Row("RowGraphics", "GraphicsText")), GameLocalization::GetCL(164));
    Press(Row("RowLanguage", "BtnLR"));
    Press(Row("RowControls", "BtnCL"));
    EXPECT_EQ(ShownIndex("RowLanguage", "Languages", "Lang", 4), 1);
    EXPECT_EQ(ShownIndex("RowControls", "Schemes", "Scheme", 3), 2);
}

TEST_F(MainMenuTest, BackStoresTheValuesEvenUnchangedAndReloadsOnlyForANewLanguage) {
    OpenMenu();
    OpenSettings();
    Back();
    // The fallback values lie outside each setting's range, so a key that was not written fails
    // the check. Shadows need -9 because -1 is a real level.
    EXPECT_EQ(prefs.GetInt("cMusic", -1), 10);
    EXPECT_EQ(prefs.GetInt("cShadows", -9), 1);
    EXPECT_EQ(prefs.GetInt("cSensitivity", -1), 5);
    EXPECT_EQ(prefs.GetInt("cControls", -1), 0);
    EXPECT_FALSE(world.Find("CanvasLoading")) << "the same language: no reload";
    EXPECT_TRUE(Active("Canvas/PanelMain"));
    EXPECT_FALSE(Active("Canvas/PanelSettings"));

    // A second opening: one press is still one step.
    OpenSettings();
    Press(Row("RowSensitivity", "BtnSensR"));
    Press(Row("RowMusic", "BtnML"));
    Press(Row("RowControls", "BtnCR"));
    Press(Row("RowGraphics", "BtnShR"));
    // Buttons wired a second time on reopening would step twice and give 7.
    EXPECT_EQ(Settings().cSens, 6);
    Press(Row("RowLanguage", "BtnLR"));
    Back();
    EXPECT_EQ(prefs.GetInt("cSensitivity", -1), 6);
    EXPECT_EQ(prefs.GetInt("cMusic", -1), 9);
    EXPECT_EQ(prefs.GetInt("cControls", -1), 1);
    EXPECT_EQ(prefs.GetInt("cShadows", -9), 2);
    // The language is stored under two keys as well as in the live static, and all three must
    // agree.
    EXPECT_EQ(prefs.GetInt("CGL", -1), 1);
    EXPECT_EQ(prefs.GetInt("cLanguage", -1), 1);
    EXPECT_EQ(GameLocalization::cgl, 1);
    // Back has already run 0.3 s, and the old Canvas must still be there at this point for
    // Reloaded to notice the new one.
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(world.sceneName(), "MainMenuScene");
    // The captions are checked after the reload, when the menu has been built again in language 1.
    EXPECT_EQ(Label("Canvas/PanelMain/BtnContinue/Label"), "Продолжить");
    EXPECT_EQ(Label("Canvas/PanelMain/LabelTitle"), "ДОСТАВКА НА ГРУЗОВИКЕ");
}

TEST_F(MainMenuTest, NewGameAsksFirstThenDropsUnsavedChangesAndKeepsTheFourSettings) {
    GameSaver::PlayerMoney(123);
    GameSaver::CLevel(7);
    GameSaver::CMusic(4);
    GameSaver::CControls(2);
    GameSaver::CSensitivity(8);
    GameSaver::SaveCHP(3, 40);
    OpenMenu();
    OpenSettings();
    // These steps make the working values music 5 and scheme 0, the scheme wrapping from 2. The
    // later checks for 4 and 2 can pass only if the new game keeps the stored values and not the
    // panel's.
    Press(Row("RowMusic", "BtnMR"));
    Press(Row("RowControls", "BtnCR"));
    ASSERT_TRUE(Press("Canvas/PanelSettings/Card/BtnNewGame"));
    Run(0.3f);
    EXPECT_TRUE(Active("Canvas/PanelSettings/PanelNewGame"));
    EXPECT_EQ(GameSaver::CLevel(), 7) << "nothing is erased before the answer";
    ASSERT_TRUE(Press("Canvas/PanelSettings/PanelNewGame/Card/BtnNewGameNo"));
    Run(0.3f);
    EXPECT_FALSE(Active("Canvas/PanelSettings/PanelNewGame"));
    EXPECT_EQ(GameSaver::PlayerMoney(), 123);

    ASSERT_TRUE(Press("Canvas/PanelSettings/Card/BtnNewGame"));
    Run(0.3f);
    ASSERT_TRUE(Press("Canvas/PanelSettings/PanelNewGame/Card/BtnNewGameYes"));
    // No frame has run since the answer, so the reset belongs to the press itself and the garage
    // is loaded afterwards. Money returns to 5000, the level to 0 and health to 100.
    EXPECT_EQ(GameSaver::PlayerMoney(), 5000);
    EXPECT_EQ(GameSaver::CLevel(), 0);
    EXPECT_EQ(GameSaver::LoadCHP(3), 100);
    EXPECT_EQ(GameSaver::CSensitivity(), 5) << "not one of the kept settings";
    EXPECT_EQ(GameSaver::CMusic(), 4) << "the unsaved step is dropped";
    EXPECT_EQ(GameSaver::CControls(), 2);
    EXPECT_EQ(prefs.GetInt("cDifficulty", -1), 1);
    EXPECT_EQ(prefs.GetInt("cLanguage", -1), 0);
    Run(0.4f);
    EXPECT_EQ(world.sceneName(), "GarageScene");
}

TEST_F(MainMenuTest, TheShopOpensFreshShowsTheMoneyAndPaysForAVideo) {
    GameSaver::PlayerMoney(1234.6f);
    OpenMenu();
    ASSERT_TRUE(Press("Canvas/PanelMain/BtnStore"));
    world.Step(kFrame);
    StoreScript* store = world.FindObjectOfType<StoreScript>();
    ASSERT_TRUE(store);
    // Money is shown to the nearest whole unit, so 1234.6 reads 1,235 while the stored fraction is
    // kept.
    EXPECT_EQ(Label("CanvasStore/Store/MoneyRow/TextMoney"), "T$1,235");
    ASSERT_TRUE(Press("CanvasStore/Store/Offer/BtnMoney1"));  // no network has a video
    EXPECT_FLOAT_EQ(GameSaver::PlayerMoney(), 1234.6f);
    // Called directly in place of a finished video. It adds 1000 to the exact amount, 1234.6 to
    // 2234.6, and refreshes the label while the shop stays open.
    store->VideoWatched();
    EXPECT_FLOAT_EQ(GameSaver::PlayerMoney(), 2234.6f);
    EXPECT_EQ(Label("CanvasStore/Store/MoneyRow/TextMoney"), "T$2,235");
    EXPECT_TRUE(Active("CanvasStore"));

    ASSERT_TRUE(Press("CanvasStore/Store/BtnStoreX"));
    EXPECT_FALSE(Active("CanvasStore"));
    // Changed while the shop is closed, so the next screen has to read the money afresh to show
    // T$99.
    GameSaver::PlayerMoney(99);
    ASSERT_TRUE(Press("Canvas/PanelMain/BtnStore"));
    world.Step(kFrame);
    // Opening again adds a second CanvasStore root while the closed one stays in the world,
    // inactive. Two roots and one active are expected, and the money text is read from the active
    // one, since the old screen may still hold the earlier amount.
    size_t screens = 0, open = 0;
    for (eng::Object* r : world.roots())
        if (r->name() == "CanvasStore") {
            ++screens;
            open += r->activeSelf();
            if (r->activeSelf()) {
                EXPECT_EQ(r->GetComponentInChildren<StoreScript>()->textMoney->text, "T$99");
            }
        }
    EXPECT_EQ(screens, 2u);
    EXPECT_EQ(open, 1u);
}

}  // namespace

namespace {

// The keys page: a row waits for a press, which the input router would hand over.
class KeysPageTest : public MainMenuTest {
protected:
    // Ends in a slash, unlike kRows, so child names are appended directly.
    static constexpr const char* kKeys = "Canvas/PanelSettings/PanelKeys/";
    // The page is reached the way a player would, from settings to more settings to keys, with a
    // wait for each panel. The base SetUp comes first because the menu is loaded into the world it
    // prepares.
    void SetUp() override {
        MainMenuTest::SetUp();
        OpenMenu();
        OpenSettings();
        ASSERT_TRUE(Press("Canvas/PanelSettings/Card/BtnMore"));
        Run(0.3f);
        ASSERT_TRUE(Press("Canvas/PanelSettings/PanelMore/Rows/RowKeys/BtnKeys"));
        Run(0.3f);
        ASSERT_TRUE(Active("Canvas/PanelSettings/PanelKeys"));
        page = world.FindObjectOfType<UIMoreSettings>(true);
    }
    std::string KeyText(const std::string& row) const { return Label(std::string(kKeys) + "Rows/" + row + "/BtnKey/KeyText"); }
    bool Tap(const std::string& row) { return Press(std::string(kKeys) + "Rows/" + row + "/BtnKey"); }
    std::string Message() const { return Label(std::string(kKeys) + "LabelMessage"); }
    // Hands the page a key press and returns whether the page took it. Keys that are refused, and
    // the Esc that cancels, still count as taken; a press from the other tab's device gives false.
    bool Key(eng::Key k) {
        eng::PlatformEvent e;
        e.type = eng::PlatformEventType::KeyDown;
        e.key.key = k;
        return page->TakePress(e);
    }
    bool Pad(eng::ControllerButton b) {
        eng::PlatformEvent e;
        e.type = eng::PlatformEventType::ControllerButtonDown;
        e.controller.button = b;
        return page->TakePress(e);
    }
    // Points into the loaded scene and is not owned here; SetUp fills it for each test.
    UIMoreSettings* page = nullptr;
};

TEST_F(KeysPageTest, ARowTakesTheNextKeySwapsWithItsOwnerAndSaysSo) {
    EXPECT_EQ(KeyText("RowGas"), "W / \u2191");
    EXPECT_EQ(KeyText("RowBack"), "Esc");
    ASSERT_TRUE(Tap("RowCamera"));
    // An ellipsis in place of the key marks the row that is waiting.
    EXPECT_EQ(KeyText("RowCamera"), "\u2026");
    EXPECT_EQ(Message(), "Press a key for \u201cCamera\u201d\u2026 Esc cancels.");
    EXPECT_FALSE(Pad(eng::ControllerButton::A)) << "a gamepad button is passed over on the keyboard tab";
    // L belongs to Lights and C to Camera, so taking L for Camera passes C to Lights and neither
    // row ends up empty.
    EXPECT_TRUE(Key(eng::Key::L));
    EXPECT_EQ(KeyText("RowCamera"), "L");
    EXPECT_EQ(KeyText("RowLight"), "C");
    EXPECT_EQ(Message(), "Swapped: \u201cLights\u201d is now on C.");
    EXPECT_EQ(MoreSettings::Keys().Keys(eng::Action::Camera), std::vector<eng::Key>{eng::Key::L});

    // Refused: Back would leave Map with nothing; Esc stays Back's.
    ASSERT_TRUE(Tap("RowBack"));
    // M is the one key Map has, and Esc cannot be given in exchange, so no swap is possible.
    EXPECT_TRUE(Key(eng::Key::M));
    EXPECT_EQ(Message(), "\u201cMap\u201d would be left with nothing: change it first.");
    ASSERT_TRUE(Tap("RowGas"));
    // While a row waits, Esc means cancel, and the row shows both of its keys again.
    EXPECT_TRUE(Key(eng::Key::Escape));
    EXPECT_EQ(Message(), "Cancelled.");
    EXPECT_EQ(KeyText("RowGas"), "W / \u2191");
    ASSERT_TRUE(Tap("RowGas"));
    EXPECT_TRUE(Key(eng::Key::LeftCtrl));
    EXPECT_EQ(Message(), "LeftCtrl is kept for the game itself.");
    ASSERT_TRUE(Tap("RowGas"));
    ASSERT_TRUE(Tap("RowGas"));
    // A waiting row of -1 means that no row is listening.
    EXPECT_EQ(page->waitingRow(), -1) << "the row again cancels";

    ASSERT_TRUE(Press(std::string(kKeys) + "BtnKeysReset"));
    EXPECT_EQ(KeyText("RowCamera"), "C");
    EXPECT_EQ(Message(), "Default keys are back.");
}

TEST_F(KeysPageTest, TheGamepadTabHasItsOwnTable) {
    ASSERT_TRUE(Press(std::string(kKeys) + "BtnGamepad"));
    EXPECT_EQ(KeyText("RowHandbrake"), "A");
    // A dash stands for an action with no button, so LB can be given here without a swap.
    EXPECT_EQ(KeyText("RowTiltLeft"), "\u2014");
    ASSERT_TRUE(Tap("RowTiltLeft"));
    EXPECT_FALSE(Key(eng::Key::G)) << "a key is passed over on the gamepad tab";
    // The key passed over before this did not end the wait, so the same row still takes LB.
    EXPECT_TRUE(Pad(eng::ControllerButton::LeftShoulder));
    EXPECT_EQ(KeyText("RowTiltLeft"), "LB");
    ASSERT_TRUE(Tap("RowGas"));
    EXPECT_TRUE(Pad(eng::ControllerButton::Start));
    EXPECT_EQ(Message(), "Start is kept for the game itself.");
    EXPECT_EQ(MoreSettings::Keys().keys, eng::KeyMap::Defaults().keys) << "the keyboard's table is untouched";
    ASSERT_TRUE(Press(std::string(kKeys) + "BtnKeyboard"));
    EXPECT_EQ(KeyText("RowTiltLeft"), "Q");
}

TEST_F(MainMenuTest, TheInterfaceSizeStepsWithinItsRangeAndAppliesAtOnce) {
    // The interface scale is static and outlives the test. A destructor puts it back even when a
    // failed ASSERT returns early.
    struct Restore {
        ~Restore() { eng::UiLayout::SetInterfaceScale(1); }
    } restore;
    OpenMenu();
    OpenSettings();
    ASSERT_TRUE(Press("Canvas/PanelSettings/Card/BtnMore"));
    Run(0.3f);
    const std::string rows = "Canvas/PanelSettings/PanelMore/Rows/RowScale/";
    // More presses than the range needs, so the value has to stop at 140%, and at 80% on the way
    // down.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Press(rows + "BtnScaleR"));
    EXPECT_EQ(Label(rows + "ScaleText"), "140%");
    EXPECT_FLOAT_EQ(eng::UiLayout::ScreenScale({1280, 720}), 1.4f);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(Press(rows + "BtnScaleL"));
    EXPECT_EQ(Label(rows + "ScaleText"), "80%");
    // Stored by the step itself, with no Back press, as a whole percentage.
    EXPECT_EQ(prefs.GetInt("mInterfaceScale", 0), 80);
    // Dividing out the 0.8 leaves a base scale of 1.5, which is 1080 over 720; at 1280 by 720 the
    // base is 1.
    EXPECT_FLOAT_EQ(eng::UiLayout::ScreenScale({2400, 1080}), 1.2f);
}

}  // namespace
