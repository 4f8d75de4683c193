#pragma once
// What kind of device the program runs on, as the platform layer names it.
#include <string_view>

namespace eng {

// True for the phone and tablet systems ("Android", "iOS"); desktops never.
bool IsPhonePlatform(std::string_view platformName);
// The platform this build runs on.
bool RunningOnPhone();

}  // namespace eng
