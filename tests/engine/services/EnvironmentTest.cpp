/*
 * Checks how the system language and the data folder are worked out from text and environment
 * variables. One table feeds ParseLanguage directly; the other tests go through EnvironmentTest,
 * whose Set changes the real environment of the process and whose TearDown restores it. Without
 * the restoring, later tests in the same process would see the changes.
 */
#include "engine/services/DataDir.h"
#include "engine/services/Device.h"
#include "engine/services/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

namespace {

using eng::SystemLanguage;

TEST(SystemLanguage, LocalesTagsAndNamesAreRecognised) {
    // A bare zh stays plain Chinese. A region settles the script, so zh_SG is simplified and zh_HK
    // traditional, but an explicit Hans or Hant beats the region. The encoding after the dot and
    // the part after @ do not change the result here, and "english!" shows that a name must match
    // as a whole.
    const struct {
        const char* text;
        SystemLanguage lang;
    } cases[] = {
        {"uk_UA.UTF-8", SystemLanguage::Ukrainian},
        {"uk", SystemLanguage::Ukrainian},
        {"ru_RU.UTF-8", SystemLanguage::Russian},
        {"be_BY.UTF-8", SystemLanguage::Belarusian},
        {"en_US", SystemLanguage::English},
        {"de_DE@euro", SystemLanguage::German},
        {"es_ES.UTF-8", SystemLanguage::Spanish},
        {"pt-BR", SystemLanguage::Portuguese},
        {"zh", SystemLanguage::Chinese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"ZH-hant-HK", SystemLanguage::ChineseTraditional},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},  // the script decides
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"Ukrainian", SystemLanguage::Ukrainian},
        {"chinesetraditional", SystemLanguage::ChineseTraditional},
        {"fi_FI.UTF-8", SystemLanguage::Unknown},
        {"unknown", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"_", SystemLanguage::Unknown},
        {"english!", SystemLanguage::Unknown},
    };
    for (auto& c : cases) {
        EXPECT_EQ(eng::ParseLanguage(c.text), c.lang)
            << '"' << c.text << "\" gave " << eng::LanguageName(eng::ParseLanguage(c.text));
    }
}

// Sets environment variables for one test and puts the old values back.
class EnvironmentTest : public ::testing::Test {
protected:
    // The old value is saved only on the first call for a name; saving again would replace it with
    // a test value. An unset variable is kept as nullopt, which is not the same as an empty one.
    void Set(const char* name, std::optional<std::string> value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    // GoogleTest calls this even when the test body failed, so the variables are restored then
    // too.
    void TearDown() override {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(EnvironmentTest, TheFirstSetLanguageVariableDecides) {
    // Each row goes from the strongest variable to the weakest. LANGUAGE may be a list, and uk:en
    // gives its first entry. Empty values count as unset, so in the third row LC_MESSAGES decides.
    const struct {
        std::optional<std::string> language, lcAll, lcMessages, lang;
        SystemLanguage expected;
    } cases[] = {
        {"uk:en", "de_DE.UTF-8", "ru_RU", "en_US", SystemLanguage::Ukrainian},
        {std::nullopt, "de_DE.UTF-8", "ru_RU", "en_US", SystemLanguage::German},
        {"", "", "ru_RU.UTF-8", "en_US", SystemLanguage::Russian},
        {std::nullopt, std::nullopt, std::nullopt, "zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, SystemLanguage::Unknown},
    };
    for (auto& c : cases) {
        // All four are set for each row; otherwise a value left by the machine or by the row
        // before could decide.
        Set("LANGUAGE", c.language);
        Set("LC_ALL", c.lcAll);
        Set("LC_MESSAGES", c.lcMessages);
        Set("LANG", c.lang);
        EXPECT_EQ(eng::SystemLanguageFromEnvironment(), c.expected) << eng::LanguageName(c.expected);
        EXPECT_EQ(eng::Device::FromEnvironment().systemLanguage(), c.expected);
    }
}

TEST_F(EnvironmentTest, TheDataFolderFollowsTheBaseDirectoryRules) {
    Set("HOME", "/home/player");
    Set("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(eng::DefaultDataDir(), "/data/xdg/truckgame");
    Set("XDG_DATA_HOME", "relative/path");  // ignored, as the rules say
    EXPECT_EQ(eng::DefaultDataDir(), "/home/player/.local/share/truckgame");
    Set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(eng::DefaultDataDir(), "/home/player/.local/share/truckgame");
    Set("HOME", std::nullopt);
    // With neither variable set, the result is a path relative to the working directory.
    EXPECT_EQ(eng::DefaultDataDir(), "truckgame-data");
}

}  // namespace
