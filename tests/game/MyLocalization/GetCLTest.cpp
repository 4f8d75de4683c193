/*
 * Looks texts up through GetCL against a small table written to a temporary content folder. The
 * first lookup brings in the table as a world object and settles the language column; later ones
 * read that same table, even after another scene has been loaded. The column is the static cgl,
 * which the tests also set by hand to switch language between lookups.
 */
#include "game/MyLocalization/GameLocalization.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// A content folder holding a three-row table; the localization back to a fresh run.
class GetCLTest : public ::testing::Test {
protected:
    GetCLTest() {
        RegisterGameLocalizationTypes();
        GameLocalization::cgl = -1;
        // The process id and the test name keep folders apart when tests run in parallel
        // processes.
        root_ = std::filesystem::temp_directory_path() / ("truck-getcl-" + std::to_string(::getpid()) + "-" +
                                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "templates");
        std::filesystem::create_directories(root_ / "scenes");
        std::ofstream(root_ / "templates" / "MyGameLocalization.json") << R"({ "object": {
            "name": "MyGameLocalization",
            "components": [ { "type": "GameLocalization", "fields": { "clList": [
                { "lng1": "Level", "lng2": "Уровень", "lng3": "关卡", "lng4": "Nivel" },
                {},
                { "lng1": "Two^lines", "lng2": "", "lng3": "", "lng4": "" } ] } } ] } })";
        std::ofstream(root_ / "scenes" / "Other.json") << R"({ "objects": [ { "name": "Other" } ] })";
        eng::ContentLoader(root_).Install(world);
    }
    ~GetCLTest() override { std::filesystem::remove_all(root_); }

    std::filesystem::path root_;
    eng::PrefsStore prefs;
    // Russian leads to column 1, so a right answer cannot be mistaken for column 0, which English
    // and unknown languages get.
    eng::Device device{eng::SystemLanguage::Russian};
    eng::ScopedServices services{&prefs, &device, nullptr};
    eng::World world;
};

TEST_F(GetCLTest, TheFirstLookupLoadsTheTableAndChoosesTheLanguage) {
    EXPECT_EQ(GameLocalization::GetCL(0), "Уровень");
    EXPECT_EQ(GameLocalization::cgl, 1);
    EXPECT_EQ(prefs.GetInt("CGL", -1), 1);
    EXPECT_EQ(GameLocalization::GetCL(2), "") << "an empty text in this column";
    // The language can change after loading: the same row that was empty in column 1 now answers
    // from column 0.
    GameLocalization::cgl = 0;
    EXPECT_EQ(GameLocalization::GetCL(2), "Two^lines") << "the caret stays for code that writes labels";
    EXPECT_EQ(GameLocalization::GetCL(1), "");
    EXPECT_EQ(GameLocalization::GetCL(3), "") << "an id equal to the number of rows";
    EXPECT_EQ(GameLocalization::GetCL(-1), "");
}

TEST_F(GetCLTest, EveryColumnAndNoOtherAnswers) {
    // The outside values are 4 and -2 rather than -1, because -1 means not chosen yet and would
    // make the lookup pick the Russian column.
    const std::pair<int32_t, const char*> columns[] = {{0, "Level"}, {1, "Уровень"}, {2, "关卡"}, {3, "Nivel"},
                                                       {4, ""},      {-2, ""}};
    for (auto [cgl, text] : columns) {
        GameLocalization::cgl = cgl;
        EXPECT_EQ(GameLocalization::GetCL(0), text) << "language " << cgl;
    }
}

TEST_F(GetCLTest, TheTableIsLoadedOnceAndOutlivesSceneLoads) {
    GameLocalization::GetCL(0);
    const GameLocalization* table = GameLocalization::cl.get();
    ASSERT_TRUE(table);
    ASSERT_TRUE(world.LoadSceneNow("Other"));
    world.Step(0.02f);
    // The same address shows that the table object itself survived, not that an equal one was
    // loaded in its place.
    EXPECT_EQ(GameLocalization::cl.get(), table);
    EXPECT_EQ(GameLocalization::GetCL(0), "Уровень");
    // Counted after one more lookup, so a second table brought in by that lookup would show up
    // here as 2.
    size_t copies = 0;
    for (const eng::Object* r : world.roots()) copies += r->name() == "MyGameLocalization";
    EXPECT_EQ(copies, 1u);
}

TEST(GetCLWithoutTable, AnswersEmptyWhenNoTableCanBeLoaded) {
    RegisterGameLocalizationTypes();
    // The sink is shared by the whole process, so the silent one is swapped for the previous one
    // before the test ends.
    const eng::LogSink previous = eng::SetLogSink([](eng::LogLevel, std::string_view) {});
    eng::World world;  // no content installed
    EXPECT_EQ(GameLocalization::GetCL(0), "");
    eng::SetLogSink(previous);
}

}  // namespace
