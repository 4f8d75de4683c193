/*
 * Pins Crc32 to known check values, including empty input and zero bytes.
 */
#include "engine/services/Crc32.h"

#include <gtest/gtest.h>

TEST(Crc32, MatchesTheStandardCheckValues) {
    EXPECT_EQ(eng::Crc32(""), 0u);
    EXPECT_EQ(eng::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(eng::Crc32(std::string_view("\0\0\0\0", 4)), 0x2144DF1Cu);
}
