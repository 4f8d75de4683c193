#pragma once
// Desktop stand-ins for the two ad networks, behaving like the real ones in their test
// mode: every report comes from the network's own worker thread after a latency, loads
// fill or fail at configurable rates, and a shown video runs for a few seconds of real
// time, whatever the game's clock does. With a viewer (a window, TestAdOverlay) the video
// waits for the viewer's skip or close; without one it plays to its end by itself.
//
// Scripts and tests steer them: SetReady (loads are held while not ready, and network A's
// loaded ad cannot be shown), SetNextShow (how the next video ends), Settle (wait until no
// report is on its way).
#include "engine/ads/AdNetworkA.h"
#include "engine/ads/AdNetworkB.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace eng::ads {

struct TestNetworkSettings {
    float initSeconds = 0.3f;
    float loadSecondsMin = 0.2f, loadSecondsMax = 2.0f;  // from a load to its report
    float showSeconds = 0.1f;                            // from a show to its start or failure
    float videoSeconds = 5;  // the reward is earned once the video has played this long
    float fillRate = 1;       // share of loads that bring a video
    float loadErrorRate = 0;  // share of loads that fail with an error
    float showFailRate = 0;   // share of shows that fail
    float skipRate = 0;       // share of videos left early (without a viewer: at half time)
    bool duplicateCompletions = false;  // report every end of a video twice, as SDKs may
    uint32_t seed = 1;
};

// How the next video ends. Viewer: as the viewer decides (without one: watched to the end).
enum class ShowOutcome { Viewer, Complete, Skip, Fail, Unknown };

// What the overlay draws.
struct TestVideo {
    bool showing = false;
    std::string network;
    float elapsed = 0, length = 0;
    bool earned = false;
};

class TestNetwork {
public:
    explicit TestNetwork(std::string name);
    virtual ~TestNetwork();
    TestNetwork(const TestNetwork&) = delete;
    TestNetwork& operator=(const TestNetwork&) = delete;

    const std::string& name() const { return name_; }
    void Configure(const TestNetworkSettings& s);
    TestNetworkSettings settings() const;
    // Ready: held loads are answered now with a video. Not ready: loads are held.
    void SetReady(bool ready);
    bool ready() const;
    void SetNextShow(ShowOutcome o);
    // A window is there to show videos in and take the viewer's buttons.
    static void SetViewer(bool present);
    static bool viewer();

    TestVideo video() const;
    // The viewer's buttons: skip before the reward is earned, close after it.
    void Skip();
    void Close();

    // Waits until no report is on its way (held loads and a video waiting for its viewer
    // do not count); false if that takes longer than the timeout.
    bool Settle(float timeoutSeconds);
    int videosShown() const;
    // Forgets everything: pending reports, held loads, the video; takes new settings.
    void Reset(const TestNetworkSettings& s = {});

protected:
    enum class LoadResult { Fill, NoFill, Error };
    struct VideoReports {
        std::function<void()> started;
        std::function<void()> earned;
        std::function<void(ShowCompletion)> finished;
        std::function<void(const std::string&)> failed;
    };
    // Runs `fn` on the worker thread `seconds` from now.
    void After(float seconds, std::function<void()> fn);
    void RequestLoad(std::function<void(LoadResult)> answer);
    void PlayVideo(VideoReports reports);
    float initSeconds() const;
    float showSeconds() const;
    // What a network keeps beyond the shared state, dropped by Reset.
    virtual void ForgetState() {}

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        uint64_t generation;
        std::function<void()> fn;
    };
    void Run();
    void AfterLocked(float seconds, std::function<void()> fn);
    float Roll();
    void Finish(uint64_t videoId, ShowCompletion state);

    const std::string name_;
    mutable std::mutex m_;
    std::condition_variable wake_, idle_;
    std::multimap<Clock::time_point, Job> jobs_;
    bool running_ = false, stop_ = false;
    uint64_t generation_ = 0;
    TestNetworkSettings s_;
    std::mt19937 rng_;
    bool ready_ = true;
    ShowOutcome next_ = ShowOutcome::Viewer;
    std::vector<std::function<void(LoadResult)>> held_;
    struct Video {
        uint64_t id = 0;
        bool on = false, earned = false, waitsForViewer = false;
        Clock::time_point start;
        float length = 0;
        VideoReports reports;
    } video_;
    int shown_ = 0;
    static std::atomic<bool> viewer_;
    std::thread worker_;  // last: starts once everything above exists
};

class TestNetworkA : public NetworkA, public TestNetwork {
public:
    TestNetworkA();
    ~TestNetworkA() override;
    void Initialize(std::function<void()> done) override;
    void LoadRewarded(const std::string& adUnitId, const AdRequest& request, LoadDone done) override;

private:
    class Ad;
};

class TestNetworkB : public NetworkB, public TestNetwork {
public:
    TestNetworkB();
    ~TestNetworkB() override;
    void Initialize(const std::string& gameId, bool testMode, ListenerB* listener) override;
    void Load(const std::string& placement, ListenerB* listener) override;
    void Show(const std::string& placement, ListenerB* listener) override;
    void SetMetaData(const std::string& category, const std::string& key, const std::string& value) override;
    // The metadata last set under category and key ("" if none).
    std::string metaData(const std::string& category, const std::string& key) const;

private:
    void ForgetState() override;
    mutable std::mutex bm_;
    bool initialized_ = false;
    std::set<std::string> loaded_;
    std::map<std::string, std::string> meta_;
};

}  // namespace eng::ads
