/*
 * Sends level numbers through the three static AnalyticsManager calls and reads the recorded event
 * back from the fixture's in-memory log.
 */
#include "game/state/AnalyticsManager.h"

#include "tests/game/state/GameStateFixture.h"

namespace {

using AnalyticsManagerTest = GameStateTest;

TEST_F(AnalyticsManagerTest, EventsCarryTheBlockOfTenAndTheLevel) {
    // A block starts at the level rounded down to a ten and ends nine higher, so 123 gives
    // 120-129. INT32_MAX ends at 2147483649, which needs more than 32 bits. DiscardLevel carries
    // no block.
    const struct {
        void (*send)(int32_t);
        int32_t m;
        const char* name;
    } cases[] = {
        {&AnalyticsManager::StartLevel, 0, "StartLevel0-9"},
        {&AnalyticsManager::StartLevel, 9, "StartLevel0-9"},
        {&AnalyticsManager::StartLevel, 10, "StartLevel10-19"},
        {&AnalyticsManager::StartLevel, 23, "StartLevel20-29"},
        {&AnalyticsManager::DoneLevel, 123, "DoneLevel120-129"},
        {&AnalyticsManager::DoneLevel, 5, "DoneLevel0-9"},
        {&AnalyticsManager::DiscardLevel, 7, "DiscardLevel"},
        {&AnalyticsManager::DiscardLevel, 123, "DiscardLevel"},
        {&AnalyticsManager::StartLevel, INT32_MAX, "StartLevel2147483640-2147483649"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name + (" for " + std::to_string(c.m)));
        // Emptying the log keeps the size check below about this one send.
        analytics.events.clear();
        c.send(c.m);
        ASSERT_EQ(analytics.events.size(), 1u);
        EXPECT_EQ(analytics.events[0].name, c.name);
        EXPECT_EQ(analytics.events[0].params, (eng::AnalyticsParams{{"level", c.m}})) << "one int parameter, nothing else";
    }
}

}  // namespace
