/*
 * Follows texts from the table file to the labels that show them. TableFolder writes a table for
 * one test, the content loader places its rows by id, and LocalizationText or LoadingTips writes
 * the chosen text into a label when its object is enabled. Tests therefore set the language and
 * the component fields first and enable the object afterwards. The last two tests cover the
 * refusal of bad rows and the upper-case conversion on their own.
 */
#include "game/MyLocalization/GameLocalization.h"
#include "game/MyLocalization/LoadingTips.h"
#include "game/MyLocalization/LocalizationText.h"
#include "game/MyLocalization/UpperCase.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A content folder with a text table of the given rows, for one test.
class TableFolder {
public:
    // The rows go into the JSON list as they are, so a test can also pass malformed ones. The
    // folder lives as long as this object and is deleted with it.
    explicit TableFolder(const std::string& rows) {
        root_ = fs::temp_directory_path() / ("truck-loctext-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "templates");
        std::ofstream(root_ / "templates" / "MyGameLocalization.json")
            << R"({ "object": { "name": "MyGameLocalization", "components": [ { "type": "GameLocalization",
                   "fields": { "clList": [ )"
            << rows << " ] } } ] } }";
    }
    ~TableFolder() { fs::remove_all(root_); }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

class LocalizationTextTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the folder is on disk and the services are
    // in place when the content is installed.
    LocalizationTextTest() {
        RegisterGameLocalizationTypes();
        eng::RegisterUiTypes();
        GameLocalization::cgl = -1;
        eng::ContentLoader(folder.root()).Install(world);
    }
    // Puts the static language back, so tests after this one do not inherit the last column set
    // here.
    ~LocalizationTextTest() override { GameLocalization::cgl = -1; }

    // A label placed with `placed` as its text, translated by text `id`.
    eng::Text* Label(int32_t id, const std::string& placed, bool upper = false) {
        eng::Object* o = world.CreateObject("Label");
        o->SetActive(false);  // enabled once its fields are set, as a scene load does
        auto* t = o->AddComponent<eng::Text>();
        t->text = placed;
        auto* loc = o->AddComponent<LocalizationText>();
        loc->cId = id;
        loc->toUpper = upper;
        o->SetActive(true);
        return t;
    }

    // Declared first and so destroyed last: the folder is still there while the world that loads
    // from it is taken down. The rows land at ids 0, 5, 6 and 9, the third one taking 6 because it
    // follows 5.
    TableFolder folder{R"(
        { "lng1": "Level", "lng2": "Уровень", "lng3": "关卡", "lng4": "Nivel" },
        { "id": 5, "lng1": "Two^lines", "lng2": "ещё^ёлка", "lng3": "两^行", "lng4": "¡Añadir^señal!" },
        { "lng1": "follows five" },
        { "id": 9 })"};
    eng::PrefsStore prefs;
    eng::Device device{eng::SystemLanguage::English};
    eng::ScopedServices services{&prefs, &device, nullptr};
    eng::World world;
};

TEST_F(LocalizationTextTest, RowsSitAtTheirIdsAndRowsWithoutOneFollowThePrevious) {
    EXPECT_EQ(GameLocalization::GetCL(0), "Level");
    EXPECT_EQ(GameLocalization::GetCL(1), "") << "an id nobody wrote";
    EXPECT_EQ(GameLocalization::GetCL(5), "Two^lines");
    EXPECT_EQ(GameLocalization::GetCL(6), "follows five");
    // The size is the highest id plus one: 9 gives 10 rows, with the unwritten ids in between left
    // empty. Id 10 is then the first one past the end.
    EXPECT_EQ(GameLocalization::cl->clList.size(), 10u);
    EXPECT_EQ(GameLocalization::GetCL(10), "");
}

TEST_F(LocalizationTextTest, ALabelShowsItsTextInEachLanguageWithLineBreaksAndUpperCaseIfAsked) {
    const struct {
        int32_t language;
        bool upper;
        const char* shown;
    } cases[] = {
        {0, false, "Two\nlines"},      {0, true, "TWO\nLINES"},       {1, false, "ещё\nёлка"},
        {1, true, "ЕЩЁ\nЁЛКА"},        {2, true, "两\n行"},           {3, true, "¡AÑADIR\nSEÑAL!"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language) + (c.upper ? " upper" : ""));
        // Set before the label is made, since the label takes its text at the moment it is
        // enabled.
        GameLocalization::cgl = c.language;
        EXPECT_EQ(Label(5, "placed", c.upper)->text, c.shown);
    }
    // The last case left the language at 3, so this is the Spanish text. The line break and the
    // capitals exist only in the label; the table row keeps its own form.
    EXPECT_EQ(GameLocalization::GetCL(5), "¡Añadir^señal!") << "code that writes labels gets the caret";
}

TEST_F(LocalizationTextTest, WithoutATextTheLabelKeepsItsOwnAndEachEnableTranslatesAgain) {
    GameLocalization::cgl = 1;
    // Row 6 has only lng1, so column 1 is empty and the placed text stays. Id 40 lies beyond the
    // ten rows and ends the same way.
    EXPECT_EQ(Label(6, "placed")->text, "placed") << "no Russian text for this id";
    EXPECT_EQ(Label(40, "far past the table")->text, "far past the table");

    eng::Text* label = Label(0, "placed");
    EXPECT_EQ(label->text, "Уровень");
    label->object()->SetActive(false);
    // Changing the language does not touch a label already shown; the off and on around this line
    // makes it translate again.
    GameLocalization::cgl = 3;
    label->object()->SetActive(true);
    EXPECT_EQ(label->text, "Nivel");
}

TEST_F(LocalizationTextTest, ATipLabelShowsOneOfItsTipsEachTimeItIsEnabled) {
    GameLocalization::cgl = 0;
    eng::Object* o = world.CreateObject("Tips");
    auto* label = o->AddComponent<eng::Text>();
    auto* tips = o->AddComponent<LoadingTips>();
    tips->labelTips = label;
    // Both ids have a text in column 0. The list takes effect with the next enable, which the loop
    // below brings about.
    tips->tipsIdList = {0, 6};
    std::set<std::string> seen;
    // Repeated enables give both tips a chance to come up. The set must end with exactly these
    // two, so a tip that never appears fails the test as surely as a foreign text.
    for (int i = 0; i < 40; ++i) {
        o->SetActive(false);
        o->SetActive(true);
        seen.insert(label->text);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Level", "follows five"}));

    // With no tips to choose from, enabling must leave the label's text alone.
    tips->tipsIdList.clear();
    label->text = "kept";
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(label->text, "kept");
}

TEST(TextTableFile, RowsOutOfOrderOrMalformedAreRefusedWithTheirPlace) {
    RegisterGameLocalizationTypes();
    // A row's id must be higher than the one before it, counting ids given implicitly: in the
    // third case the empty row after 3 takes 4, so the written 4 collides with it. The other cases
    // cover a wrong type, an unknown field and a row that is not an object.
    const struct {
        const char* rows;
        const char* message;
    } cases[] = {
        {R"({ "id": 4 }, { "id": 2, "lng1": "x" })", "id 2 comes after id 4"},
        {R"({ "id": 4 }, { "id": 4 })", "id 4 comes after id 4"},
        {R"({ "id": 3 }, {}, { "id": 4 })", "id 4 comes after id 4"},
        {R"({ "id": "7" })", "id: expected int"},
        {R"({ "id": 7, "lng5": "x" })", "lng5"},
        {R"("Level")", "expected a text row"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.rows);
        TableFolder folder(c.rows);
        const auto errors = eng::ContentLoader(folder.root()).ValidateAll();
        ASSERT_FALSE(errors.empty());
        // The first error has to name both the file and the fault, so that whoever edits the table
        // can find the row.
        EXPECT_NE(errors[0].find("MyGameLocalization"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

TEST(UpperCase, LatinAndCyrillicLettersOnlyAndBrokenBytesPassThrough) {
    // The odd cases rule out simply shifting code points: ÷ (U+00F7) lies among the small Latin
    // letters and would become × (U+00D7), while ÿ (U+00FF) has its capital far away at U+0178.
    // The lone \xC3 is a lead byte with no continuation: it stays, and the letters around it still
    // change. That literal is split because a b right after \xC3 would be read as another hex
    // digit.
    const std::pair<std::string, std::string> cases[] = {
        {"abc xyz 123", "ABC XYZ 123"},
        {"¿dónde está el camión?", "¿DÓNDE ESTÁ EL CAMIÓN?"},
        {"añadir über façade", "AÑADIR ÜBER FAÇADE"},
        {"ÿ œ ł ź", "Ÿ Œ Ł Ź"},
        {"грузовик ёжик", "ГРУЗОВИК ЁЖИК"},
        {"ґанок їжак", "ҐАНОК ЇЖАК"},
        {"卡车快递", "卡车快递"},
        {"÷ ß", "÷ ß"},
        {std::string("a\xC3") + "b", std::string("A\xC3") + "B"},
        {"\xD0", "\xD0"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(ToUpperUtf8(in), out) << in;
}

}  // namespace
