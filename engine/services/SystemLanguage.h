#pragma once
// The device's language, as the game's language choices need it.
#include <string>
#include <string_view>

namespace eng {

enum class SystemLanguage {
    Unknown,
    English,
    Russian,
    Ukrainian,
    Belarusian,
    German,
    French,
    Italian,
    Spanish,
    Portuguese,
    Polish,
    Turkish,
    Japanese,
    Korean,
    Chinese,             // no script or region given
    ChineseSimplified,   // zh-Hans, zh_CN, zh_SG
    ChineseTraditional,  // zh-Hant, zh_TW, zh_HK, zh_MO
};

// A locale or language tag: "uk_UA.UTF-8", "zh_TW", "zh-Hant", "de", "pt-BR", "C", or a
// name as LanguageName gives it ("Ukrainian", "ChineseTraditional"), in any letter case.
// "C" and "POSIX" are English; anything not listed is Unknown.
SystemLanguage ParseLanguage(std::string_view text);
// From the first set of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG.
SystemLanguage SystemLanguageFromEnvironment();
// "Ukrainian", "ChineseTraditional", "Unknown".
std::string_view LanguageName(SystemLanguage l);

}  // namespace eng
