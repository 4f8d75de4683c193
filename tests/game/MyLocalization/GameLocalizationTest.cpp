/*
 * Drives the choice of language column through GameLocalization's static calls, against a
 * preference store and a device set by the test. LoadCGL answers with the column stored under CGL
 * or, if there is none, derives one from the system language and stores it; SavedCGL writes the
 * same entry.
 */
#include "game/MyLocalization/GameLocalization.h"

#include "engine/services/Services.h"

#include <gtest/gtest.h>

namespace {

// Runs first in this file, before any test has chosen a language.
TEST(GameLocalizationAtStart, NoLanguageIsChosenYet) { EXPECT_EQ(GameLocalization::cgl, -1); }

class GameLocalizationTest : public ::testing::Test {
protected:
    // cgl is static and carries over from test to test, so it goes back to -1, no language chosen.
    GameLocalizationTest() { GameLocalization::cgl = -1; }

    eng::PrefsStore prefs;
    eng::Device device;
    eng::ScopedServices services{&prefs, &device, nullptr};
};

TEST_F(GameLocalizationTest, AFirstStartChoosesFromTheSystemLanguageAndStoresIt) {
    const struct {
        eng::SystemLanguage system;
        int32_t column;
    } cases[] = {
        {eng::SystemLanguage::Ukrainian, 0},          {eng::SystemLanguage::Russian, 1},
        {eng::SystemLanguage::Chinese, 2},            {eng::SystemLanguage::ChineseSimplified, 2},
        {eng::SystemLanguage::ChineseTraditional, 2}, {eng::SystemLanguage::English, 0},
        {eng::SystemLanguage::German, 0},             {eng::SystemLanguage::Unknown, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(eng::LanguageName(c.system)));
        // The column stored for the previous case would otherwise win over the next system
        // language.
        prefs.DeleteAll();
        device.SetSystemLanguage(c.system);
        EXPECT_EQ(GameLocalization::LoadCGL(), c.column);
        EXPECT_EQ(prefs.GetInt("CGL", -1), c.column);
        EXPECT_FALSE(prefs.HasInt("cLanguage")) << "the save store's entry is not the localization's";
        EXPECT_EQ(GameLocalization::cgl, -1) << "loading does not choose the shown language";
    }
}

TEST_F(GameLocalizationTest, AStoredChoiceWinsEvenWhereNoSystemLanguageLeads) {
    device.SetSystemLanguage(eng::SystemLanguage::Russian);
    // No system language tried above leads to 3, so this answer can only come from the store. The
    // stored 0 further down must likewise beat Russian, which alone would give 1.
    GameLocalization::SavedCGL(3);
    EXPECT_EQ(prefs.GetInt("CGL", -1), 3);
    EXPECT_EQ(GameLocalization::LoadCGL(), 3);
    GameLocalization::SavedCGL(0);
    EXPECT_EQ(GameLocalization::LoadCGL(), 0);
}

}  // namespace
