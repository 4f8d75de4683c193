// The shipped text table against the shipped scenes and templates.
#include "game/MyLocalization/GameLocalization.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;
using eng::Json;

// Text id -> the file that shows it, for every localized label and tip list in content.
void CollectIds(const Json& j, const std::string& file, std::map<int32_t, std::string>& ids) {
    // Walks the whole JSON tree, since components can sit at any depth below nested objects. An
    // object counts as a component when it has a text type and an object of fields.
    if (j.is_object()) {
        const auto type = j.find("type");
        const auto fields = j.find("fields");
        if (type != j.end() && type->is_string() && fields != j.end() && fields->is_object()) {
            // A component that leaves the field out adds no id. An id used in several files keeps
            // only the last one visited, which is enough to point a failure message at a place
            // that shows it.
            if (*type == "LocalizationText" && fields->contains("cId")) ids[(*fields)["cId"].get<int32_t>()] = file;
            if (*type == "LoadingTips" && fields->contains("tipsIdList"))
                for (const Json& id : (*fields)["tipsIdList"]) ids[id.get<int32_t>()] = file;
        }
        for (const auto& [key, value] : j.items()) CollectIds(value, file, ids);
    } else if (j.is_array()) {
        for (const Json& v : j) CollectIds(v, file, ids);
    }
}

class TextTableContentTest : public ::testing::Test {
protected:
    TextTableContentTest() {
        RegisterGameLocalizationTypes();
        GameLocalization::cgl = -1;
        eng::ContentLoader(eng::ContentRoot()).Install(world);
        // The text itself is not needed: this lookup makes the table load, and the tests then read
        // it through cl.
        GameLocalization::GetCL(0);
    }
    ~TextTableContentTest() override { GameLocalization::cgl = -1; }

    eng::PrefsStore prefs;
    eng::Device device{eng::SystemLanguage::English};
    eng::ScopedServices services{&prefs, &device, nullptr};
    eng::World world;
};

TEST_F(TextTableContentTest, EveryTextAScenePlacesIsWrittenInAllFourLanguages) {
    ASSERT_TRUE(GameLocalization::cl) << "the table did not load";
    std::map<int32_t, std::string> ids;
    // Takes in each JSON file under the content root, so new scenes and templates are covered
    // without being listed here.
    for (const auto& e : fs::recursive_directory_iterator(eng::ContentRoot())) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        CollectIds(Json::parse(in), fs::relative(e.path(), eng::ContentRoot()).string(), ids);
    }
    // Guards against an empty pass: if the walk found no labels, the loop below would check
    // nothing and succeed.
    ASSERT_GT(ids.size(), 20u) << "the scenes place localized labels";
    for (const auto& [id, file] : ids)
        for (int32_t language = 0; language < 4; ++language) {
            // GetCL reads the static column, so the language is switched here for each lookup.
            GameLocalization::cgl = language;
            EXPECT_NE(GameLocalization::GetCL(id), "") << "text " << id << " (" << file << ") in language " << language;
        }
}

TEST_F(TextTableContentTest, ARowWithAnyTextHasItInEveryLanguage) {
    ASSERT_TRUE(GameLocalization::cl);
    const auto& rows = GameLocalization::cl->clList;
    for (size_t id = 0; id < rows.size(); ++id) {
        const CLStruct& r = rows[id];
        // Rows with no text at all are allowed, as the gaps between ids are such rows. A row with
        // only lng1 filled gives any true and all false, and fails.
        const bool any = !r.lng1.empty() || !r.lng2.empty() || !r.lng3.empty() || !r.lng4.empty();
        const bool all = !r.lng1.empty() && !r.lng2.empty() && !r.lng3.empty() && !r.lng4.empty();
        EXPECT_TRUE(!any || all) << "text " << id << " is missing a language";
    }
}

}  // namespace
