/*
 * Turns locale strings into SystemLanguage values and back through one table. The environment
 * lookup picks a variable and passes its first entry to ParseLanguage, which tries full names
 * first, then cuts the text down to a language code and searches the table again; Chinese branches
 * off to be split by script or region. Input that matches nothing ends as Unknown.
 */
#include "engine/services/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace eng {
namespace {

struct Entry {
    SystemLanguage lang;
    std::string_view name;
    std::string_view code;  // ISO 639-1
};
// The two Chinese variants have no code because "zh" is resolved by ChineseVariant; their rows
// serve the lookups by name.
constexpr Entry kLanguages[] = {
    {SystemLanguage::Unknown, "Unknown", ""},
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Chinese, "Chinese", "zh"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, so bytes go through unsigned
    // char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Chinese is split by script when one is given, else by region.
SystemLanguage ChineseVariant(std::string_view rest) {
    // The first subtag that decides wins: "hant_cn" gives Traditional at "hant" and does not reach
    // "cn". Unrecognised subtags are skipped.
    while (!rest.empty()) {
        const size_t sep = rest.find('_');
        const std::string_view sub = rest.substr(0, sep);
        if (sub == "hant" || sub == "tw" || sub == "hk" || sub == "mo") return SystemLanguage::ChineseTraditional;
        if (sub == "hans" || sub == "cn" || sub == "sg") return SystemLanguage::ChineseSimplified;
        rest = sep == std::string_view::npos ? std::string_view{} : rest.substr(sep + 1);
    }
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage ParseLanguage(std::string_view text) {
    std::string s = Lower(text);
    for (auto& e : kLanguages)
        if (s == Lower(e.name)) return e.lang;
    // language[_territory][.codeset][@modifier], or a tag with '-' separators
    s = s.substr(0, s.find_first_of(".@"));
    // "uk_UA.UTF-8" has become "uk_ua" by now, which splits into "uk" and "ua" and gives
    // Ukrainian.
    std::replace(s.begin(), s.end(), '-', '_');
    if (s == "c" || s == "posix") return SystemLanguage::English;
    const size_t sep = s.find('_');
    const std::string_view lang = std::string_view(s).substr(0, sep);
    const std::string_view rest = sep == std::string::npos ? std::string_view{} : std::string_view(s).substr(sep + 1);
    if (lang == "zh") return ChineseVariant(rest);
    for (auto& e : kLanguages)
        if (!e.code.empty() && lang == e.code) return e.lang;
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromEnvironment() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable set to an empty string counts as unset. The first non-empty one decides, even
        // if it parses to Unknown.
        if (!v || !*v) continue;
        std::string_view s(v);
        return ParseLanguage(s.substr(0, s.find(':')));  // LANGUAGE is a list by preference
    }
    return SystemLanguage::Unknown;
}

std::string_view LanguageName(SystemLanguage l) {
    for (auto& e : kLanguages)
        if (e.lang == l) return e.name;
    return "Unknown";
}

}  // namespace eng
