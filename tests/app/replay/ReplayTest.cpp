/*
 * Checks the replay text format from both sides: what ReplayWriter records must come back from
 * ReadReplay without any rounding, a file cut off in the middle must still give its complete
 * frames, and a damaged one must be refused with the place named. The files are written to the
 * test framework's temporary folder.
 */
#include "app/Replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Binary mode keeps line ends as written on each platform. The unnamed stream closes at the end of
// its statement, so the file is complete before the path is returned.
std::string Write(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

const std::string kHeader = "truckgame-replay 1\nseed 7\nscene Empty\nstep 0x1.111112p-6\nprefs \"\"\n";

TEST(Replay, WhatIsWrittenReadsBackExactly) {
    const std::string path = ::testing::TempDir() + "back.rep";
    eng::PlatformEvent e;
    e.type = eng::PlatformEventType::FingerMove;
    e.touch.fingerId = 3;
    e.touch.x = 0.1f;
    e.touch.dy = -1e-7f;
    {
        std::string error;
        // The writer lives only in this inner block, so it is gone before the file is read back.
        auto w = app::ReplayWriter::Open(path, {7, "Empty", 0.02f, "ru", "p"}, error);
        ASSERT_TRUE(w) << error;
        w->Screen(2400, 1080, 2.5f);
        w->Screen(2400, 1080, 2.5f);  // unchanged: not written again
        w->Event(e);
        w->Command("press \"Canvas/Btn Go\"");
        w->Frame(1.0f / 60, 0xfedcba9876543210ull);
    }
    app::Replay r;
    std::string error;
    ASSERT_TRUE(app::ReadReplay(path, r, error)) << error;
    EXPECT_EQ(r.header.seed, 7u);
    EXPECT_EQ(r.header.lang, "ru");
    EXPECT_EQ(r.header.prefs, "p");
    // Five calls leave four entries, because the repeated screen is dropped.
    ASSERT_EQ(r.entries.size(), 4u);
    EXPECT_EQ(r.entries[0].width, 2400);
    EXPECT_EQ(r.entries[0].scale, 2.5f);
    EXPECT_EQ(r.entries[1].event.type, eng::PlatformEventType::FingerMove);
    EXPECT_EQ(r.entries[1].event.touch.fingerId, 3);
    // Compared exactly and not within a tolerance: a replay must feed in the same bits, and 0.1
    // has no exact binary form that rounding could hide behind.
    EXPECT_EQ(r.entries[1].event.touch.x, 0.1f);
    EXPECT_EQ(r.entries[1].event.touch.dy, -1e-7f);
    EXPECT_EQ(r.entries[2].command, "press \"Canvas/Btn Go\"");
    EXPECT_EQ(r.entries[3].dt, 1.0f / 60);
    EXPECT_EQ(r.entries[3].hash, 0xfedcba9876543210ull);
}

TEST(Replay, AFileCutShortReadsToItsLastWholeFrame) {
    // The last hash has 8 of its 16 digits and no line end, which marks a cut. The short hash
    // among the damage cases does end its line, so there it is an error.
    const std::string path = Write("cut.rep", kHeader + "r press A\nf 0x1p-6 0000000000000001\nr press B\nf 0x1p-6 00000000");
    app::Replay r;
    std::string error;
    ASSERT_TRUE(app::ReadReplay(path, r, error)) << error;
    ASSERT_EQ(r.entries.size(), 2u);  // the second frame never ended: neither it nor its press
    EXPECT_EQ(r.entries[0].command, "press A");
}

TEST(Replay, DamageIsNamedWithItsLine) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"TRUCKPREFS 1\n", ":1: not a replay of this game"},
        {kHeader + "f 0x1p-6 12\n", ":6: bad frame"},
        {kHeader + "x 1\n", ":6: unknown entry \"x\""},
        {kHeader + "e 2 100\n", ":6: bad event"},
        {"truckgame-replay 1\nseed 1\n", "no scene in the header"},
    };
    for (const auto& c : cases) {
        app::Replay r;
        std::string error;
        EXPECT_FALSE(app::ReadReplay(Write("bad.rep", c.text), r, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    app::Replay r;
    std::string error;
    EXPECT_FALSE(app::ReadReplay(::testing::TempDir() + "none.rep", r, error));
    EXPECT_NE(error.find("cannot open the replay"), std::string::npos) << error;
}

}  // namespace
