#pragma once
// What kind of device the program runs on, as the platform layer names it.
#include "engine/services/SystemLanguage.h"

#include <filesystem>
#include <string_view>

namespace eng {

// True for the phone and tablet systems ("Android", "iOS"); desktops never.
bool IsPhonePlatform(std::string_view platformName);
// The platform this build runs on.
bool RunningOnPhone();
// The folder the system gives this app for its own files (Android's internal storage);
// empty where there is none and the per-user data folder serves (DefaultDataDir).
std::filesystem::path AppStorageDir();
// The user's first preferred language as the system lists it (Android's locale settings;
// on desktops the same environment variables SystemLanguageFromEnvironment reads), or
// Unknown.
SystemLanguage PreferredLanguage();

}  // namespace eng
