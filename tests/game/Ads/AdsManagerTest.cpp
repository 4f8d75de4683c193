#include "engine/core/Log.h"
#include "tests/game/Ads/AdsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using eng::ads::ShowOutcome;
using eng::ads::TestA;
using eng::ads::TestB;

namespace {

class AdsTest : public ::testing::Test {
protected:
    AdsTest() {
        ResetAds();
        previousSink_ = eng::SetLogSink([this](eng::LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    ~AdsTest() override {
        ResetAds();
        eng::SetLogSink(std::move(previousSink_));
    }

    // Starts both networks with the given readiness and waits for their first videos.
    void Start(bool aReady, bool bReady) {
        TestA().SetReady(aReady);
        TestB().SetReady(bReady);
        AdsManager::Init();
        Settle();
        ASSERT_EQ(AdsNetworkA::RewIsLoaded(), aReady);
        ASSERT_EQ(AdsNetworkB::RewIsLoaded, bReady);
    }
    void Settle() { ASSERT_TRUE(SettleAds(world)); }
    // One request, watched to its end; which network showed it ("A", "B" or "").
    std::string Request() {
        const int a = TestA().videosShown(), b = TestB().videosShown();
        AdsManager::ShowRewardedAd([this] {
            ++rewards;
            if (std::this_thread::get_id() != frameThread) offThread = true;
        });
        EXPECT_TRUE(SettleAds(world));
        return std::string(TestA().videosShown() > a ? "A" : "") + (TestB().videosShown() > b ? "B" : "");
    }

    eng::World world;
    int rewards = 0;
    bool offThread = false;
    const std::thread::id frameThread = std::this_thread::get_id();
    std::vector<std::string> log;

private:
    eng::LogSink previousSink_;
};

// The choice rule, row by row: who is asked, who shows, and that the turn always passes.
TEST_F(AdsTest, EachRequestPrefersTheNetworkWhoseTurnItIsAndFallsBackToTheOther) {
    struct Row {
        bool adsType, aReady, bReady;
        const char* shows;
        bool bAsked;  // B holds the reward action (asked, whether it had a video or not)
    };
    for (const Row& r : std::vector<Row>{
             {true, true, true, "A", false},
             {true, true, false, "A", false},
             {true, false, true, "B", true},
             {true, false, false, "", true},  // B asked without a video: nothing
             {false, true, true, "B", true},
             {false, false, true, "B", true},
             {false, true, false, "A", false},
             {false, false, false, "", false},  // A asked without a video: nothing
         }) {
        SCOPED_TRACE(testing::Message() << "adsType " << r.adsType << ", A ready " << r.aReady << ", B ready " << r.bReady);
        ResetAds();
        rewards = 0;
        Start(r.aReady, r.bReady);
        AdsManager::adsType = r.adsType;
        const int a = TestA().videosShown(), b = TestB().videosShown();
        AdsManager::ShowRewardedAd([this] { ++rewards; });
        EXPECT_EQ(AdsManager::adsType, !r.adsType);
        EXPECT_EQ(AdsNetworkB::rewAction != nullptr, r.bAsked);
        ASSERT_TRUE(SettleAds(world));
        const std::string shown = std::string(TestA().videosShown() > a ? "A" : "") + (TestB().videosShown() > b ? "B" : "");
        EXPECT_EQ(shown, r.shows);
        EXPECT_EQ(rewards, *r.shows ? 1 : 0);
    }
}

// Over several requests: strict alternation, starting with B, while both have videos; the
// one with videos serves every request otherwise; nothing at all without videos.
TEST_F(AdsTest, RequestsAlternateWhileBothHaveVideosAndOneNetworkServesAllOtherwise) {
    struct Case {
        bool aReady, bReady;
        std::vector<std::string> shows;
    };
    for (const Case& c : std::vector<Case>{
             {true, true, {"B", "A", "B", "A", "B", "A"}},
             {true, false, {"A", "A", "A", "A"}},
             {false, true, {"B", "B", "B", "B"}},
             {false, false, {"", "", ""}},
         }) {
        SCOPED_TRACE(testing::Message() << "A ready " << c.aReady << ", B ready " << c.bReady);
        ResetAds();
        rewards = 0;
        Start(c.aReady, c.bReady);
        std::vector<std::string> shown;
        for (size_t i = 0; i < c.shows.size(); ++i) shown.push_back(Request());
        EXPECT_EQ(shown, c.shows);
        EXPECT_EQ(rewards, static_cast<int>(std::count_if(c.shows.begin(), c.shows.end(), [](auto& s) { return !s.empty(); })));
    }
    EXPECT_FALSE(offThread) << "reward actions run on the frame thread";
}

// Network B: a completed video pays once, even when the network reports the completion
// twice, and asks for the next video; a skipped or unknown end pays nothing and reloads too.
TEST_F(AdsTest, NetworkBPaysOnceForACompletedVideoNothingForASkippedOneAndReloadsAfterEach) {
    eng::ads::TestNetworkSettings s = FastAdNetworks();
    s.duplicateCompletions = true;
    ResetAds(s);
    Start(false, true);
    for (ShowOutcome end : {ShowOutcome::Complete, ShowOutcome::Skip, ShowOutcome::Unknown, ShowOutcome::Complete}) {
        const int before = rewards;
        TestB().SetNextShow(end);
        EXPECT_EQ(Request(), "B");
        EXPECT_EQ(rewards - before, end == ShowOutcome::Complete ? 1 : 0) << static_cast<int>(end);
        EXPECT_TRUE(AdsNetworkB::RewIsLoaded) << "the next video was loaded";
        EXPECT_EQ(AdsNetworkB::rewAction, nullptr);
    }
    EXPECT_EQ(TestB().videosShown(), 4);
}

// Network A: a video closed before its reward pays nothing and the next one is loaded; a
// failed load leaves A without a video for the rest of the run, however long B serves.
TEST_F(AdsTest, NetworkAReloadsAfterEachVideoButNeverAfterAFailedLoad) {
    Start(true, false);
    TestA().SetNextShow(ShowOutcome::Skip);
    EXPECT_EQ(Request(), "A");
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(AdsNetworkA::RewIsLoaded());
    EXPECT_EQ(Request(), "A");
    EXPECT_EQ(rewards, 1);

    ResetAds();
    rewards = 0;
    log.clear();
    eng::ads::TestNetworkSettings failing = FastAdNetworks();
    failing.loadErrorRate = 1;
    TestA().Configure(failing);
    AdsManager::Init();
    Settle();
    EXPECT_FALSE(AdsNetworkA::RewIsLoaded());
    EXPECT_EQ(std::count(log.begin(), log.end(), "Rewarded ad failed to load: network error"), 1);
    TestA().Configure(FastAdNetworks());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Request(), "B");
    EXPECT_EQ(AdsNetworkA::rewardedAd, nullptr);
    EXPECT_EQ(rewards, 4);
}

// A second request to B before its video ends replaces the pending action: one reward, the
// later one.
TEST_F(AdsTest, ASecondRequestBeforeBsVideoEndsReplacesThePendingReward) {
    Start(false, true);
    std::vector<int> paid;
    AdsManager::ShowRewardedAd([&] { paid.push_back(1); });
    AdsManager::adsType = false;
    AdsManager::ShowRewardedAd([&] { paid.push_back(2); });
    Settle();
    EXPECT_EQ(paid, std::vector<int>{2});
}

TEST_F(AdsTest, TheListenerOutlivesSceneLoadsAndConsentGoesOutAsGdprMetadata) {
    world.SetSceneBuilder([](eng::World&, const std::string&, std::vector<eng::Object*>&, std::string&) { return true; });
    AdsManager::Init();
    AdsNetworkBListener* listener = AdsNetworkB::listener.get();
    ASSERT_NE(listener, nullptr);
    ASSERT_TRUE(world.LoadSceneNow("Other"));
    EXPECT_EQ(AdsNetworkB::listener.get(), listener);
    Settle();
    EXPECT_TRUE(AdsNetworkB::RewIsLoaded) << "reports reach it after the scene change";

    AdsNetworkB::SetGDPR(true);
    EXPECT_EQ(TestB().metaData("gdpr", "consent"), "true");
    AdsNetworkB::SetGDPR(false);
    EXPECT_EQ(TestB().metaData("gdpr", "consent"), "false");
}

}  // namespace
