#include "engine/platform/PlatformInfo.h"

#include <SDL.h>

namespace eng {

bool IsPhonePlatform(std::string_view platformName) { return platformName == "Android" || platformName == "iOS"; }

bool RunningOnPhone() { return IsPhonePlatform(SDL_GetPlatform()); }

}  // namespace eng
