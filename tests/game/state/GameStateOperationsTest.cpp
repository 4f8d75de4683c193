/*
 * Calls the game-state functions by name with JSON arguments, as a scenario would, and checks the
 * effect on GameSaver, GameLocalization and the analytics log. The operations are registered once
 * in the global TypeRegistry, and Call looks one up and runs it against the current test's
 * services. Property operations read without an argument and write with one, and wrong arguments
 * throw FieldError before anything changes.
 */
#include "game/state/GameStateOperations.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/GameSaver.h"
#include "tests/game/state/GameStateFixture.h"

namespace {

using eng::Json;

class GameStateOperationsTest : public GameStateTest {
protected:
    // The registry outlives a single test, so registration happens once for the suite and not in
    // the constructor, which runs for each test.
    static void SetUpTestSuite() { RegisterGameStateOperations(); }
    // The default nullptr becomes a JSON null, which stands for no arguments. An unknown name
    // throws with that name in the message, so the null pointer is not called.
    static Json Call(const std::string& name, const Json& args = nullptr) {
        const auto* op = eng::TypeRegistry::Get().FindStaticOperation(name);
        if (!op) throw std::runtime_error("no operation " + name);
        return (*op)(args);
    }
};

TEST_F(GameStateOperationsTest, EveryOperationIsRegistered) {
    for (const char* name :
         {"GameSaver.PlayerMoney", "GameSaver.CLevel", "GameSaver.PlayerCCar", "GameSaver.CLanguage", "GameSaver.CControls",
          "GameSaver.CMusic", "GameSaver.CSensitivity", "GameSaver.CShadows", "GameSaver.CDifficulty",
          "GameSaver.autoGraphics", "GameSaver.SaveCHP", "GameSaver.LoadCHP", "GameSaver.SaveCFuel", "GameSaver.LoadCFuel",
          "GameSaver.GetPlayerCars", "GameSaver.SetPlayerCars", "GameSaver.GetCarColor", "GameSaver.SetCarColor",
          "GameSaver.GetCU", "GameSaver.GetLocalization", "GameSaver.NewGame", "GameLocalization.cgl",
          "GameLocalization.LoadCGL", "GameLocalization.SavedCGL", "AnalyticsManager.StartLevel",
          "AnalyticsManager.DoneLevel", "AnalyticsManager.DiscardLevel"})
        EXPECT_NE(eng::TypeRegistry::Get().FindStaticOperation(name), nullptr) << name;
}

TEST_F(GameStateOperationsTest, PropertiesReadWithoutAndWriteWithAnArgument) {
    EXPECT_EQ(Call("GameSaver.PlayerMoney"), 5000.0);
    // A write returns the new value, so the same operation serves as setter and getter. An empty
    // array, like null, is only a read: CLevel below still answers 4.
    EXPECT_EQ(Call("GameSaver.PlayerMoney", Json::array({120})), 120.0);
    EXPECT_EQ(GameSaver::PlayerMoney(), 120.0f);
    EXPECT_EQ(Call("GameSaver.CLevel", 4), 4);  // a lone value is one argument
    EXPECT_EQ(Call("GameSaver.CLevel", Json::array()), 4);
    EXPECT_EQ(Call("GameSaver.autoGraphics", Json::array({true})), true);
    // The bool goes into the store as the int 1, while the operation itself takes and returns a
    // JSON bool.
    EXPECT_EQ(prefs.GetInt("autoGraphics", 0), 1);
    EXPECT_EQ(Call("GameLocalization.cgl"), -1);
    EXPECT_EQ(Call("GameSaver.CLanguage", Json::array({2})), 2);
    EXPECT_EQ(Call("GameLocalization.cgl"), 2);
}

TEST_F(GameStateOperationsTest, OperationsPassTheirArgumentsInOrder) {
    // An operation without a result returns null. With 3 and 80 swapped, the value would land on
    // truck 80 and the read for truck 3 would give 100.
    EXPECT_TRUE(Call("GameSaver.SaveCHP", Json::array({3, 80})).is_null());
    EXPECT_EQ(Call("GameSaver.LoadCHP", Json::array({3})), 80);
    Call("GameSaver.SetCarColor", Json::array({2, 6}));
    EXPECT_EQ(GameSaver::GetCarColor(2), 6);
    // A lone 0 is still an argument, not an absent one.
    EXPECT_EQ(Call("GameSaver.GetPlayerCars", 0), true);
    EXPECT_EQ(Call("GameSaver.GetCU", Json::array({1, 2})), 3);
    Call("GameLocalization.SavedCGL", 3);
    EXPECT_EQ(Call("GameLocalization.LoadCGL"), 3);
    Call("AnalyticsManager.DoneLevel", 123);
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].name, "DoneLevel120-129");
    Call("GameSaver.NewGame");
    EXPECT_EQ(GameSaver::LoadCHP(3), 100);
}

TEST_F(GameStateOperationsTest, BadArgumentsAreRefusedWithTheOperationsName) {
    // The messages are matched as substrings. The 3000000000 row exceeds 2147483647 and must be
    // refused, not wrapped, and 1.5 must not be cut to 1.
    const struct {
        const char* name;
        Json args;
        const char* message;
    } cases[] = {
        {"GameSaver.CLevel", Json::array({"x"}), "GameSaver.CLevel: argument 1 expected int, got string \"x\""},
        {"GameSaver.CLevel", Json::array({1.5}), "expected int, got float"},
        {"GameSaver.CLevel", Json::array({3000000000LL}), "out of the 32-bit range"},
        {"GameSaver.CLevel", Json::array({1, 2}), "takes 1 argument, got 2"},
        {"GameSaver.autoGraphics", Json::array({1}), "expected bool"},
        {"GameSaver.PlayerMoney", Json::array({"lots"}), "expected float"},
        {"GameSaver.SaveCHP", Json::array({1}), "GameSaver.SaveCHP: takes 2 arguments, got 1"},
        {"GameSaver.SaveCHP", Json::array({1, nullptr}), "argument 2 expected int, got null"},
        {"GameSaver.NewGame", Json::array({1}), "takes 0 arguments"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.args.dump());
        try {
            Call(c.name, c.args);
            // This is reached only when the call did not throw. It records the failure without
            // ending the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const eng::FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The refused calls must leave no trace: the level is 0 despite the {1, 2} row, and truck 1
    // keeps its default 100. A NewGame that ran would have stored a language.
    EXPECT_EQ(GameSaver::CLevel(), 0);
    EXPECT_EQ(GameSaver::LoadCHP(1), 100);
    EXPECT_FALSE(prefs.HasInt("cLanguage")) << "NewGame ran";
}

}  // namespace
