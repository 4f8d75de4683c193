/*
 * Drives the two simulated ad networks through starting, loading and showing, and checks the exact
 * order of the reports they send back. Requests return at once and their results arrive through
 * callbacks, so a test settles the network before it reads what was recorded. Network B reports to
 * a listener by placement name, while network A hands out an ad object that carries its own
 * events. The last test adds a viewer and an overlay, whose buttons then decide how a video ends
 * and whose visibility follows the world's steps.
 */
#include "engine/ads/TestAdNetworks.h"
#include "engine/ads/TestAdOverlay.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace eng;
using namespace eng::ads;

namespace {

TestNetworkSettings Fast() {
    TestNetworkSettings s;
    s.initSeconds = 0.01f;
    // Equal bounds leave no spread in the load time.
    s.loadSecondsMin = s.loadSecondsMax = 0.01f;
    s.showSeconds = 0.01f;
    s.videoSeconds = 0.05f;
    return s;
}

// Every report, with the thread it came on.
struct Recorder : ListenerB {
    // Reports are added on the network's thread while the test thread takes them, so both go
    // through this lock.
    mutable std::mutex m;
    std::vector<std::string> reports;
    // Starts true and drops to false for good at the first report made on the thread that
    // constructed the recorder. It proves something only once reports have come in.
    bool offThread = true;
    const std::thread::id caller = std::this_thread::get_id();
    void Add(std::string r) {
        std::lock_guard lock(m);
        if (std::this_thread::get_id() == caller) offThread = false;
        reports.push_back(std::move(r));
    }
    // Hands over the reports and leaves the list empty, so each expectation covers just what came
    // since the previous call.
    std::vector<std::string> Take() {
        std::lock_guard lock(m);
        return std::exchange(reports, {});
    }
    void OnInitializationComplete() override { Add("init"); }
    void OnInitializationFailed(const std::string& msg) override { Add("init failed: " + msg); }
    void OnAdLoaded(const std::string& p) override { Add("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, const std::string& msg) override { Add("load failed " + p + ": " + msg); }
    void OnShowStart(const std::string& p) override { Add("start " + p); }
    void OnShowComplete(const std::string& p, ShowCompletion s) override {
        Add("complete " + p + (s == ShowCompletion::Completed ? " completed" : s == ShowCompletion::Skipped ? " skipped" : " unknown"));
    }
    void OnShowFailure(const std::string& p, const std::string& msg) override { Add("show failed " + p + ": " + msg); }
};

class TestNetworks : public ::testing::Test {
protected:
    // The viewer switch is static and shared by all networks. Resetting it on both sides keeps the
    // overlay test from leaving other tests with videos that wait for a button.
    void SetUp() override { TestNetwork::SetViewer(false); }
    void TearDown() override { TestNetwork::SetViewer(false); }
    // Settling also succeeds while a load is held by SetReady(false) or an earned video waits for
    // its close button; later tests rely on both. A failed ASSERT here leaves only this helper,
    // and the test body runs on.
    void Settle(TestNetwork& n) { ASSERT_TRUE(n.Settle(5)); }
};

TEST_F(TestNetworks, NetworkBReportsEachStepFromItsOwnThreadAndEndsVideosAsScripted) {
    TestNetworkB b;
    b.Configure(Fast());
    Recorder r;
    b.Load("P", &r);  // before the start: refused
    b.Initialize("game", true, &r);
    Settle(b);
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"load failed P: not initialized", "init"}));

    b.Show("P", &r);  // nothing loaded
    b.Load("P", &r);
    Settle(b);
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"show failed P: not loaded", "loaded P"}));

    struct Row {
        ShowOutcome next;
        std::vector<std::string> reports;
    };
    // Each row loads its own ad, so "loaded P" opens every list, even where the show then fails.
    for (const Row& row : std::vector<Row>{
             {ShowOutcome::Viewer, {"loaded P", "start P", "complete P completed"}},  // no viewer: watched to the end
             {ShowOutcome::Skip, {"loaded P", "start P", "complete P skipped"}},
             {ShowOutcome::Unknown, {"loaded P", "start P", "complete P unknown"}},
             {ShowOutcome::Fail, {"loaded P", "show failed P: the video could not be shown"}},
         }) {
        b.Load("P", &r);
        Settle(b);
        b.SetNextShow(row.next);
        b.Show("P", &r);
        Settle(b);
        EXPECT_EQ(r.Take(), row.reports) << static_cast<int>(row.next);
    }
    // Of the four rows only three started a video; the failed row and the earlier show without a
    // loaded ad do not count.
    EXPECT_EQ(b.videosShown(), 3);
    EXPECT_TRUE(r.offThread);

    b.SetMetaData("gdpr", "consent", "false");
    EXPECT_EQ(b.metaData("gdpr", "consent"), "false");
}

TEST_F(TestNetworks, LoadsWaitWhileNotReadyAndFailAtTheConfiguredRates) {
    TestNetworkB b;
    TestNetworkSettings s = Fast();
    b.Configure(s);
    Recorder r;
    b.Initialize("game", true, &r);
    Settle(b);
    // Drops the "init" report so that the next check sees only the load.
    r.Take();
    b.SetReady(false);
    b.Load("P", &r);
    Settle(b);
    EXPECT_TRUE(r.Take().empty());  // held, not refused
    b.SetReady(true);
    Settle(b);
    EXPECT_EQ(r.Take(), std::vector<std::string>{"loaded P"});

    // Rates of 0 and 1 take chance out of the result: no fill first, then a certain network error.
    // Settling before each Configure lets the pending load finish under the settings meant for it.
    s.fillRate = 0;
    b.Configure(s);
    b.Load("P", &r);
    Settle(b);
    s.fillRate = 1;
    s.loadErrorRate = 1;
    b.Configure(s);
    b.Load("P", &r);
    Settle(b);
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"load failed P: no fill", "load failed P: network error"}));

    Recorder noGame;
    TestNetworkB other;
    other.Configure(Fast());
    other.Initialize("", true, &noGame);
    Settle(other);
    EXPECT_EQ(noGame.Take(), std::vector<std::string>{"init failed: no game id"});
}

TEST_F(TestNetworks, NetworkAsAdShowsOnceEarnsThenClosesAndFailsWhenShownAgain) {
    TestNetworkA a;
    a.Configure(Fast());
    // Atomic because the callback may run on another thread.
    std::atomic<bool> initDone{false};
    a.Initialize([&] { initDone = true; });
    Settle(a);
    EXPECT_TRUE(initDone);

    std::mutex m;
    std::shared_ptr<RewardedAd> ad;
    std::optional<AdError> error;
    // The callback captures locals by reference, so the helper settles before returning, and the
    // test then reads them without the lock. Each result overwrites both `ad` and `error`, which
    // is why a successful load clears the error of the one before.
    auto load = [&](const std::string& unit) {
        a.LoadRewarded(unit, AdRequest{}, [&](std::shared_ptr<RewardedAd> got, std::optional<AdError> err) {
            std::lock_guard lock(m);
            ad = std::move(got);
            error = std::move(err);
        });
        Settle(a);
    };
    load("");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "no ad unit id");
    load("unit");
    ASSERT_TRUE(ad);
    EXPECT_FALSE(error);
    EXPECT_TRUE(ad->CanShowAd());
    a.SetReady(false);  // a loaded ad that may not be shown now, as if expired
    EXPECT_FALSE(ad->CanShowAd());
    a.SetReady(true);

    std::vector<std::string> events;
    auto add = [&](std::string e) {
        std::lock_guard lock(m);
        events.push_back(std::move(e));
    };
    ad->SetFullScreenEvents([&](const AdError& e) { add("failed: " + e.message); }, [&] { add("closed"); });
    ad->Show([&](const Reward&) { add("earned"); });
    // Checked before settling: the ad is spent as soon as Show returns, not when the video closes.
    EXPECT_FALSE(ad->CanShowAd());  // shown once
    Settle(a);
    // A second show earns nothing and reaches the failure event set on the ad, so "earned again"
    // must not appear.
    ad->Show([&](const Reward&) { add("earned again"); });
    Settle(a);
    EXPECT_EQ(events, (std::vector<std::string>{"earned", "closed", "failed: the ad is not ready or was already shown"}));

    // Closed early: no reward, only the close.
    load("unit");
    events.clear();
    // The events belong to the ad object, and the new load replaced it, so they are set again.
    ad->SetFullScreenEvents([&](const AdError& e) { add("failed: " + e.message); }, [&] { add("closed"); });
    a.SetNextShow(ShowOutcome::Skip);
    ad->Show([&](const Reward&) { add("earned"); });
    Settle(a);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

// With a viewer the video waits for the overlay's buttons: skip while the reward is still
// ahead, close once it is earned. The overlay covers the screen only while a video plays.
TEST_F(TestNetworks, WithAViewerTheOverlayCarriesTheSkipAndCloseButtons) {
    TestNetwork::SetViewer(true);
    World w;
    TestNetworkB b;
    TestNetworkSettings s = Fast();
    s.videoSeconds = 1;  // long enough that a loaded machine still sees it playing
    b.Configure(s);
    TestAdOverlay overlay(w, {&b});
    Recorder r;
    b.Initialize("game", true, &r);
    b.Load("P", &r);  // may race the start: then refused, and asked again below
    Settle(b);
    b.Load("P", &r);
    Settle(b);
    // How many reports there are depends on the race above, so they are dropped unchecked.
    r.Take();

    // The overlay picks up the network's state during a world step, so each look at it comes after
    // one.
    w.Step(1.0f / 60);
    EXPECT_FALSE(overlay.showing());
    b.Show("P", &r);
    w.Step(1.0f / 60);
    ASSERT_TRUE(overlay.showing());
    Object* root = w.Find("TestAdOverlay");
    ASSERT_TRUE(root);
    EXPECT_TRUE(w.Find("TestAdOverlay/BtnSkip")->activeInHierarchy());
    // The second argument makes Find return the button even though it is inactive.
    EXPECT_FALSE(w.Find("TestAdOverlay/BtnClose", true)->activeInHierarchy());
    // Polls for up to 500 * 10 ms, about 5 s, for a reward due after 1 s of video.
    for (int i = 0; i < 500 && !b.video().earned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Settle(b);
    w.Step(1.0f / 60);
    EXPECT_EQ(r.Take(), std::vector<std::string>{"start P"});  // earned, waiting to be closed
    EXPECT_FALSE(w.Find("TestAdOverlay/BtnSkip", true)->activeInHierarchy());
    Object* close = w.Find("TestAdOverlay/BtnClose");
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->GetComponent<Button>()->Press());
    Settle(b);
    w.Step(1.0f / 60);
    EXPECT_EQ(r.Take(), std::vector<std::string>{"complete P completed"});
    EXPECT_FALSE(overlay.showing());
    EXPECT_FALSE(root->activeInHierarchy());

    // Skipped by the viewer before the reward.
    b.Load("P", &r);
    Settle(b);
    b.Show("P", &r);
    // About 30 ms into a video of 1 s, the reward is still ahead and the skip button is the one on
    // offer.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    w.Step(1.0f / 60);
    ASSERT_TRUE(w.Find("TestAdOverlay/BtnSkip")->GetComponent<Button>()->Press());
    Settle(b);
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"loaded P", "start P", "complete P skipped"}));
}

}  // namespace
