/*
 * Checks the log that FileAnalytics writes: one JSON line per event, numbered from 1 by each
 * instance. Lines reads the log back and parses it line by line, so an event broken over two lines
 * would make json::parse throw. The second test turns a blocked folder into a usable one under a
 * live instance.
 */
#include "engine/services/FileAnalytics.h"

#include "tests/engine/services/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using nlohmann::json;

std::vector<json> Lines(const std::filesystem::path& p) {
    std::vector<json> out;
    std::istringstream in(test::ReadAll(p));
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

TEST(FileAnalytics, EachEventIsOneJsonLineAppendedToTheLog) {
    test::TempDir dir;
    {
        eng::FileAnalytics a(dir / "new folder");
        a.CustomEvent("StartLevel0-9", {{"level", 0}});
        // The text holds quotes and a newline, which must be escaped, or the event would take up
        // two lines.
        a.CustomEvent("Mixed", {{"i", -5}, {"f", 1.5f}, {"s", std::string("a \"b\"\nc")}, {"b", true}});
    }
    eng::FileAnalytics again(dir / "new folder");  // a later run adds to the same log
    again.CustomEvent("DiscardLevel", {{"level", 7}});

    const auto lines = Lines(dir / "new folder" / eng::FileAnalytics::kFileName);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], json::parse(R"({"seq":1,"event":"StartLevel0-9","params":{"level":0}})"));
    EXPECT_EQ(lines[1], json::parse(R"({"seq":2,"event":"Mixed","params":{"i":-5,"f":1.5,"s":"a \"b\"\nc","b":true}})"));
    // A new instance counts from 1 again, even though the file already holds two lines.
    EXPECT_EQ(lines[2], json::parse(R"({"seq":1,"event":"DiscardLevel","params":{"level":7}})"));
}

TEST(FileAnalytics, AFailedWriteDropsTheEventAndIsReportedOnce) {
    test::TempDir dir;
    test::WriteAll(dir / "blocker", "a file where the folder should be");
    eng::FileAnalytics a(dir / "blocker");
    test::LogCapture log;
    EXPECT_NO_THROW(a.CustomEvent("StartLevel0-9", {{"level", 0}}));
    EXPECT_NO_THROW(a.CustomEvent("DoneLevel0-9", {{"level", 0}}));
    EXPECT_EQ(log.errors.size(), 1u);

    std::filesystem::remove(dir / "blocker");
    // The two dropped events used up numbers 1 and 2, so this one gets 3.
    a.CustomEvent("DiscardLevel", {{"level", 3}});
    const auto lines = Lines(a.path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "DiscardLevel");
    EXPECT_EQ(lines[0]["seq"], 3) << "dropped events still count";
}

}  // namespace
