/*
 * Pins down what the save store returns when empty, which keys and types it writes, how the
 * language is chosen, and what a new game keeps. The tests go through GameSaver on one side and
 * look at the fixture's PrefsStore directly on the other, so a matching pair of wrong keys cannot
 * hide behind a correct round trip. Language is special because writing it also updates
 * GameLocalization::cgl in memory. NewGame wipes the progress but carries a set of player settings
 * over.
 */
#include "game/state/GameSaver.h"
#include "game/state/MoreSettings.h"

#include "tests/game/state/GameStateFixture.h"

#include <functional>

namespace {

using GameSaverTest = GameStateTest;

TEST_F(GameSaverTest, AnEmptyStoreReadsTheDefaults) {
    EXPECT_EQ(GameSaver::PlayerMoney(), 5000.0f);
    EXPECT_EQ(GameSaver::CLevel(), 0);
    EXPECT_EQ(GameSaver::PlayerCCar(), 0);
    EXPECT_EQ(GameSaver::CControls(), 0);
    EXPECT_EQ(GameSaver::CMusic(), 10);
    EXPECT_EQ(GameSaver::CSensitivity(), 5);
    EXPECT_EQ(GameSaver::CShadows(), 1);
    EXPECT_EQ(GameSaver::CDifficulty(), 1);
    EXPECT_FALSE(GameSaver::autoGraphics());
    // Only truck 0 is owned in an empty store, and a truck's default colour is its own number, so
    // truck 5 reads colour 5.
    for (int n = 0; n <= 8; ++n) {
        SCOPED_TRACE("truck " + std::to_string(n));
        EXPECT_EQ(GameSaver::LoadCHP(n), 100);
        EXPECT_EQ(GameSaver::LoadCFuel(n), 5000);
        EXPECT_EQ(GameSaver::GetPlayerCars(n), n == 0);
        EXPECT_EQ(GameSaver::GetCarColor(n), n);
    }
    // Defaults must come from the read itself. Writing them back here would make an untouched
    // setting look like one the player had chosen.
    EXPECT_FALSE(prefs.dirty()) << "reading wrote something";
}

// Other code, saved files and scenarios depend on these exact keys and types.
TEST_F(GameSaverTest, EachAccessorWritesItsOwnKey) {
    EXPECT_FALSE(prefs.dirty());
    GameSaver::PlayerMoney(12.5f);
    EXPECT_EQ(prefs.GetFloat("playerMoney", 0), 12.5f);
    // The store tells floats and ints apart under the same name, so money saved as an int would
    // not be found by the float read.
    EXPECT_FALSE(prefs.HasInt("playerMoney"));

    // The lambdas give accessors with a truck number, a bool or no value one common shape.
    // SetPlayerCars takes no value and stores 1, so its row ignores the argument. Truck numbers
    // are pasted into the key unchecked: -1 gives CHP-1 and 12 gives CF12.
    const struct {
        const char* key;
        std::function<void(int32_t)> write;
        std::function<int32_t()> read;
    } ints[] = {
        {"CLevel", [](int32_t v) { GameSaver::CLevel(v); }, [] { return GameSaver::CLevel(); }},
        {"playerCCar", [](int32_t v) { GameSaver::PlayerCCar(v); }, [] { return GameSaver::PlayerCCar(); }},
        {"cLanguage", [](int32_t v) { GameSaver::CLanguage(v); }, [] { return GameSaver::CLanguage(); }},
        {"cControls", [](int32_t v) { GameSaver::CControls(v); }, [] { return GameSaver::CControls(); }},
        {"cMusic", [](int32_t v) { GameSaver::CMusic(v); }, [] { return GameSaver::CMusic(); }},
        {"cSensitivity", [](int32_t v) { GameSaver::CSensitivity(v); }, [] { return GameSaver::CSensitivity(); }},
        {"cShadows", [](int32_t v) { GameSaver::CShadows(v); }, [] { return GameSaver::CShadows(); }},
        {"cDifficulty", [](int32_t v) { GameSaver::CDifficulty(v); }, [] { return GameSaver::CDifficulty(); }},
        {"autoGraphics", [](int32_t v) { GameSaver::autoGraphics(v != 0); }, [] { return GameSaver::autoGraphics() ? 1 : 0; }},
        {"CHP3", [](int32_t v) { GameSaver::SaveCHP(3, v); }, [] { return GameSaver::LoadCHP(3); }},
        {"CF3", [](int32_t v) { GameSaver::SaveCFuel(3, v); }, [] { return GameSaver::LoadCFuel(3); }},
        {"pcarcol_3", [](int32_t v) { GameSaver::SetCarColor(3, v); }, [] { return GameSaver::GetCarColor(3); }},
        {"pcars_3", [](int32_t) { GameSaver::SetPlayerCars(3); }, [] { return GameSaver::GetPlayerCars(3) ? 1 : 0; }},
        {"CHP-1", [](int32_t v) { GameSaver::SaveCHP(-1, v); }, [] { return GameSaver::LoadCHP(-1); }},
        {"CF12", [](int32_t v) { GameSaver::SaveCFuel(12, v); }, [] { return GameSaver::LoadCFuel(12); }},
    };
    for (auto& c : ints) {
        SCOPED_TRACE(c.key);
        c.write(1);
        // The fallback -99 separates a missing key from a stored 1. Reading through GameSaver
        // alone would not, because cShadows and cDifficulty default to 1 anyway.
        EXPECT_EQ(prefs.GetInt(c.key, -99), 1);
        EXPECT_FALSE(prefs.HasFloat(c.key));
        EXPECT_EQ(c.read(), 1);
    }
    EXPECT_EQ(GameSaver::LoadCHP(4), 100) << "another truck's entry changed";
    EXPECT_EQ(GameSaver::GetCarColor(4), 4);
}

TEST_F(GameSaverTest, OwnershipIsTrueOnlyForTruckZeroOrAStoredOne) {
    // Truck 0 stays owned even with a stored 0, so it cannot be lost. For truck 2 a stored 2 does
    // not count although it is nonzero; after SetPlayerCars it does.
    prefs.SetInt("pcars_0", 0);
    EXPECT_TRUE(GameSaver::GetPlayerCars(0));
    prefs.SetInt("pcars_2", 2);
    EXPECT_FALSE(GameSaver::GetPlayerCars(2));
    GameSaver::SetPlayerCars(2);
    EXPECT_TRUE(GameSaver::GetPlayerCars(2));
    EXPECT_FALSE(GameSaver::GetPlayerCars(1));
}

TEST_F(GameSaverTest, EveryUpgradeIsAtLevelThree) {
    // The pairs include negative, too large and extreme numbers, and each must give 3 without
    // failing, so callers need no range check first.
    for (auto [car, u] : {std::pair{0, 0}, {8, 3}, {-1, -1}, {9, 100}, {INT32_MAX, INT32_MIN}})
        EXPECT_EQ(GameSaver::GetCU(car, u), 3) << car << ", " << u;
}

TEST_F(GameSaverTest, WritingTheLanguageAlsoSetsTheLocalization) {
    GameSaver::CLanguage(3);
    EXPECT_EQ(prefs.GetInt("cLanguage", -1), 3);
    EXPECT_EQ(GameLocalization::cgl, 3);
    EXPECT_FALSE(prefs.HasInt("CGL")) << "the localization's own entry is not the save store's";
}

TEST_F(GameSaverTest, WithoutAStoredLanguageItIsDerivedFromTheSystemAndStored) {
    const struct {
        eng::SystemLanguage system;
        int32_t index;
    } cases[] = {
        {eng::SystemLanguage::Ukrainian, 1},         {eng::SystemLanguage::Russian, 1},
        {eng::SystemLanguage::English, 0},           {eng::SystemLanguage::Chinese, 2},
        {eng::SystemLanguage::ChineseSimplified, 2}, {eng::SystemLanguage::ChineseTraditional, 2},
        // Column 2 is Chinese: a French or German player reads English, not Chinese.
        {eng::SystemLanguage::German, 0},            {eng::SystemLanguage::French, 0},
        {eng::SystemLanguage::Japanese, 0},          {eng::SystemLanguage::Unknown, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(eng::LanguageName(c.system)));
        // Both the store and the in-memory language have to be cleared for each case. Otherwise
        // the index stored by the previous case would win and the system language would not be
        // consulted.
        prefs.DeleteAll();
        GameLocalization::cgl = -1;
        device.SetSystemLanguage(c.system);
        EXPECT_EQ(GameSaver::GetLocalization(), c.index);
        EXPECT_EQ(prefs.GetInt("cLanguage", -1), c.index);
        EXPECT_EQ(GameLocalization::cgl, c.index);
    }
}

TEST_F(GameSaverTest, AStoredLanguageWinsOverTheSystem) {
    device.SetSystemLanguage(eng::SystemLanguage::Russian);
    // The key is written straight to the store because GameSaver::CLanguage(3) would also set cgl,
    // and the last check needs it still at -1.
    prefs.SetInt("cLanguage", 3);
    EXPECT_EQ(GameSaver::GetLocalization(), 3);
    EXPECT_EQ(GameSaver::CLanguage(), 3);
    EXPECT_EQ(GameLocalization::cgl, -1) << "reading a stored language does not choose one";
}

TEST_F(GameSaverTest, NewGameKeepsFourSettingsAndForgetsEverythingElse) {
    device.SetSystemLanguage(eng::SystemLanguage::Ukrainian);
    // Each value set here differs from its default, such as music 3 against 10 and sensitivity 9
    // against 5, so what was kept and what was reset can be told apart afterwards.
    GameSaver::CControls(2);
    GameSaver::CDifficulty(4);
    GameSaver::CMusic(3);
    GameSaver::PlayerMoney(99);
    GameSaver::CLevel(17);
    GameSaver::PlayerCCar(5);
    GameSaver::CSensitivity(9);
    GameSaver::CShadows(3);
    GameSaver::autoGraphics(true);
    GameSaver::SaveCHP(5, 40);
    GameSaver::SaveCFuel(5, 70);
    GameSaver::SetPlayerCars(5);
    GameSaver::SetCarColor(5, 1);
    prefs.SetInt("CGL", 1);
    prefs.SetFloat("cMusic", 0.5f);  // a float under a kept int's key is not kept

    // Language, controls, difficulty and music have to be read before the store is cleared and
    // written back after it. No language is stored yet, so that read derives one and the result is
    // saved.
    GameSaver::NewGame();

    EXPECT_EQ(prefs.GetInt("cLanguage", -1), 1) << "derived from the Ukrainian system while reading";
    EXPECT_EQ(GameSaver::CControls(), 2);
    EXPECT_EQ(GameSaver::CDifficulty(), 4);
    EXPECT_EQ(GameSaver::CMusic(), 3);
    EXPECT_FALSE(prefs.HasFloat("cMusic"));
    EXPECT_EQ(GameSaver::PlayerMoney(), 5000.0f);
    EXPECT_EQ(GameSaver::CLevel(), 0);
    EXPECT_EQ(GameSaver::PlayerCCar(), 0);
    EXPECT_EQ(GameSaver::CSensitivity(), 5);
    EXPECT_EQ(GameSaver::CShadows(), 1);
    EXPECT_FALSE(GameSaver::autoGraphics());
    EXPECT_EQ(GameSaver::LoadCHP(5), 100);
    EXPECT_EQ(GameSaver::LoadCFuel(5), 5000);
    EXPECT_TRUE(GameSaver::GetPlayerCars(0));
    EXPECT_FALSE(GameSaver::GetPlayerCars(5));
    EXPECT_EQ(GameSaver::GetCarColor(5), 5);
    EXPECT_FALSE(prefs.HasInt("CGL"));
    // The localization derives its language again, by its own rule (Ukrainian is 0).
    EXPECT_EQ(GameLocalization::LoadCGL(), 0);
    EXPECT_EQ(prefs.GetInt("CGL", -1), 0);
}

TEST_F(GameSaverTest, NewGameKeepsAStoredLanguageAsItIs) {
    device.SetSystemLanguage(eng::SystemLanguage::German);
    // German would be derived as 0, so a 3 after the new game can only be the stored choice
    // carried over.
    prefs.SetInt("cLanguage", 3);
    GameSaver::NewGame();
    EXPECT_EQ(prefs.GetInt("cLanguage", -1), 3);
    EXPECT_EQ(GameSaver::CControls(), 0);
    EXPECT_EQ(prefs.GetInt("cControls", -1), 0) << "defaults are written back too";
    EXPECT_EQ(prefs.GetInt("cDifficulty", -1), 1);
    EXPECT_EQ(prefs.GetInt("cMusic", -1), 10);
}

}  // namespace

namespace {

TEST_F(GameSaverTest, NewGameKeepsTheSecondPageSettingsAndTheirRanges) {
    MoreSettings::ControlsAlpha(40);
    MoreSettings::PauseInBackground(false);
    GameSaver::PlayerMoney(10);
    GameSaver::NewGame();
    EXPECT_EQ(MoreSettings::ControlsAlpha(), 40);
    EXPECT_FALSE(MoreSettings::PauseInBackground());
    EXPECT_TRUE(MoreSettings::Vibration()) << "never set: the default, and nothing written";
    // An unset second-page setting stays unset, unlike controls, difficulty and music, whose
    // defaults are written back by a new game.
    EXPECT_FALSE(prefs.HasInt("mVibration"));
    EXPECT_EQ(GameSaver::PlayerMoney(), 5000);
    // The range 30 to 100 is applied on reading, so the store may hold anything: 5 and -3 read as
    // 30, and 250 reads as 100. Writing to the store directly bypasses whatever the setter does.
    for (auto [stored, read] : {std::pair{5, 30}, {100, 100}, {250, 100}, {-3, 30}}) {
        prefs.SetInt("mControlsAlpha", stored);
        EXPECT_EQ(MoreSettings::ControlsAlpha(), read) << stored;
    }
}

}  // namespace
