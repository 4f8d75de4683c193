/*
 * Checks that key names and key values convert both ways, walking the numeric range from Key::A to
 * Key::AcBack.
 */
#include "engine/platform/Key.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(KeyNames, EveryKeyReadsBackFromItsName) {
    // Relies on those values being contiguous; a key numbered outside the range is not visited.
    for (int k = static_cast<int>(Key::A); k <= static_cast<int>(Key::AcBack); ++k) {
        const Key key = static_cast<Key>(k);
        EXPECT_STRNE(KeyName(key), "Unknown") << k;
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_STREQ(KeyName(Key::Num5), "5");
    EXPECT_EQ(KeyFromName("Space"), Key::Space);
    EXPECT_EQ(KeyFromName("space"), Key::Unknown) << "names are exact";
}
