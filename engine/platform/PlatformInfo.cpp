/*
 * Answers questions about the device by asking SDL and turning its replies into engine types, with
 * an empty or Unknown result where SDL has none.
 */
#include "engine/platform/PlatformInfo.h"

#include <SDL.h>

#include <string>

namespace eng {

bool IsPhonePlatform(std::string_view platformName) { return platformName == "Android" || platformName == "iOS"; }

bool RunningOnPhone() { return IsPhonePlatform(SDL_GetPlatform()); }

std::filesystem::path AppStorageDir() {
#if defined(__ANDROID__)
    if (const char* dir = SDL_AndroidGetInternalStoragePath()) return dir;
#endif
    return {};
}

SystemLanguage PreferredLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return SystemLanguage::Unknown;
    // The text is copied out because SDL_free releases the locale list; "pt" with country "BR"
    // becomes "pt_BR".
    std::string tag;
    if (locales[0].language) {
        tag = locales[0].language;
        if (locales[0].country) tag += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    return tag.empty() ? SystemLanguage::Unknown : ParseLanguage(tag);
}

}  // namespace eng
