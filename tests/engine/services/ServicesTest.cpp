/*
 * Checks that ScopedServices installs the given services and puts the former ones back when its
 * scope ends, also when scopes are nested. The checks compare addresses, because an equal but
 * different object would be wrong too.
 */
#include "engine/services/Services.h"

#include "engine/services/MemoryAnalytics.h"

#include <gtest/gtest.h>

namespace {

TEST(Services, ScopedServicesInstallAndPutBackWhatWasThere) {
    eng::PrefsStore outerPrefs, innerPrefs;
    eng::Device outerDevice(eng::SystemLanguage::German);
    eng::MemoryAnalytics outerAnalytics;
    eng::AnalyticsService* standInAnalytics = &eng::Services::analytics();
    {
        eng::ScopedServices outer(&outerPrefs, &outerDevice, &outerAnalytics);
        {
            // A null argument leaves that service as it is, so the device and the analytics remain
            // those of the outer scope.
            eng::ScopedServices inner(&innerPrefs, nullptr, nullptr);  // only the store
            EXPECT_EQ(&eng::Services::prefs(), &innerPrefs);
            EXPECT_EQ(&eng::Services::device(), &outerDevice);
            EXPECT_EQ(&eng::Services::analytics(), &outerAnalytics);
        }
        EXPECT_EQ(&eng::Services::prefs(), &outerPrefs);
        eng::Services::analytics().CustomEvent("e", {{"level", 1}});
        ASSERT_EQ(outerAnalytics.events.size(), 1u);
        EXPECT_EQ(std::get<int32_t>(outerAnalytics.events[0].params.at("level")), 1);
    }
    EXPECT_EQ(&eng::Services::analytics(), standInAnalytics);
    EXPECT_NE(&eng::Services::prefs(), &outerPrefs);
    EXPECT_EQ(eng::Services::device().systemLanguage(), eng::SystemLanguage::Unknown);
}

}  // namespace
