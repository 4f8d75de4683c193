/*
 * Checks which platform names count as phones, matching case exactly so that "android" is refused,
 * and that the machine running the tests is none.
 */
#include "engine/platform/PlatformInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(PlatformInfo, PhonesAreAndroidAndIosOnly) {
    for (const char* phone : {"Android", "iOS"}) EXPECT_TRUE(eng::IsPhonePlatform(phone)) << phone;
    for (const char* desktop : {"Linux", "Windows", "Mac OS X", "FreeBSD", "", "android"})
        EXPECT_FALSE(eng::IsPhonePlatform(desktop)) << desktop;
}

TEST(PlatformInfo, ThisDesktopBuildIsNoPhone) { EXPECT_FALSE(eng::RunningOnPhone()); }

}  // namespace
