/*
 * Simulates both networks on one shared engine: every report becomes a job in a queue ordered by
 * due time, which each network's own worker thread empties. Loads and shows decide their outcome
 * when asked, under m_, and only the report is delayed. A running video is a single record with an
 * id, and whichever delayed job ends it first wins. Network A wraps each filled load in an ad
 * object that can be shown once, while network B keeps a set of loaded placement names. Callbacks
 * run with no lock held, so they may call straight back into the network.
 */
#include "engine/ads/TestAdNetworks.h"

#include <algorithm>
#include <utility>

namespace eng::ads {

// One flag for both networks, read when a video starts, so a change does not affect a video
// already playing.
std::atomic<bool> TestNetwork::viewer_{false};

// The order of the members matters here: rng_ reads the seed out of s_, and the worker may lock m_
// and look at the queue as soon as it starts.
TestNetwork::TestNetwork(std::string name) : name_(std::move(name)), rng_(s_.seed), worker_([this] { Run(); }) {}

// Jobs still queued are dropped unrun; only a report already in progress is waited for.
TestNetwork::~TestNetwork() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void TestNetwork::Run() {
    std::unique_lock lock(m_);
    while (!stop_) {
        if (jobs_.empty()) {
            // No predicate is needed, since the loop tests stop_ and the queue again after every
            // wake-up, a spurious one included.
            wake_.wait(lock);
            continue;
        }
        auto first = jobs_.begin();
        if (first->first > Clock::now()) {
            const Clock::time_point due = first->first;  // a copy: the job may go while we wait
            // A new job also ends this wait, and the loop then picks the earliest again. With one
            // job due in 5 s and another added for 0.1 s, the later arrival runs first.
            wake_.wait_until(lock, due);
            continue;
        }
        Job job = std::move(first->second);
        jobs_.erase(first);
        if (job.generation != generation_) {
            if (jobs_.empty()) idle_.notify_all();
            continue;
        }
        // Marks the gap in which the queue may be empty although a report is still running and may
        // schedule more; Settle and Reset both look at it.
        running_ = true;
        lock.unlock();
        job.fn();  // reports run without the lock: a listener may call straight back in
        lock.lock();
        running_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

// The caller must hold m_. Negative delays count as zero, and jobs with the same due time run in
// the order they were added, as a multimap keeps them.
void TestNetwork::AfterLocked(float seconds, std::function<void()> fn) {
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(std::max(0.0f, seconds)));
    jobs_.emplace(due, Job{generation_, std::move(fn)});
    wake_.notify_all();
}

void TestNetwork::After(float seconds, std::function<void()> fn) {
    std::lock_guard lock(m_);
    AfterLocked(seconds, std::move(fn));
}

// The caller must hold m_, which guards the generator. Values start at 0, so a test such as Roll()
// < 0 never succeeds and a rate of 0 switches that fault off.
float TestNetwork::Roll() { return std::uniform_real_distribution<float>(0, 1)(rng_); }

// Reseeding makes the same sequence of requests draw the same outcomes again. Jobs already queued
// keep the delay and result they were given.
void TestNetwork::Configure(const TestNetworkSettings& s) {
    std::lock_guard lock(m_);
    s_ = s;
    rng_.seed(s.seed);
}

TestNetworkSettings TestNetwork::settings() const {
    std::lock_guard lock(m_);
    return s_;
}

// Both getters lock m_ through settings(), so code that already holds m_ must read s_ directly
// instead.
float TestNetwork::initSeconds() const { return settings().initSeconds; }
float TestNetwork::showSeconds() const { return settings().showSeconds; }

void TestNetwork::SetReady(bool ready) {
    std::lock_guard lock(m_);
    ready_ = ready;
    if (!ready) return;
    // Held loads skip the error and fill rolls, and each draws its own latency, so they may be
    // answered in another order than they were requested.
    for (auto& answer : held_) {
        const float latency = std::uniform_real_distribution<float>(s_.loadSecondsMin, std::max(s_.loadSecondsMin, s_.loadSecondsMax))(rng_);
        AfterLocked(latency, [answer = std::move(answer)] { answer(LoadResult::Fill); });
    }
    held_.clear();
}

bool TestNetwork::ready() const {
    std::lock_guard lock(m_);
    return ready_;
}

// Good for one PlayVideo call, which puts the choice back to Viewer even if that show fails.
void TestNetwork::SetNextShow(ShowOutcome o) {
    std::lock_guard lock(m_);
    next_ = o;
}

void TestNetwork::SetViewer(bool present) { viewer_ = present; }
bool TestNetwork::viewer() { return viewer_; }

void TestNetwork::RequestLoad(std::function<void(LoadResult)> answer) {
    std::lock_guard lock(m_);
    if (!ready_) {
        held_.push_back(std::move(answer));
        return;
    }
    // The result is fixed now, so later settings do not change it. The fill roll applies only to
    // loads that escaped the error roll: with loadErrorRate 0.2 and fillRate 0.5, about 20% end in
    // an error, 40% in no fill and 40% in a video.
    LoadResult r = LoadResult::Fill;
    if (Roll() < s_.loadErrorRate)
        r = LoadResult::Error;
    else if (Roll() >= s_.fillRate)
        r = LoadResult::NoFill;
    // The inner max keeps the range valid when the maximum is set below the minimum; the latency
    // is then the minimum.
    const float latency = std::uniform_real_distribution<float>(s_.loadSecondsMin, std::max(s_.loadSecondsMin, s_.loadSecondsMax))(rng_);
    AfterLocked(latency, [answer = std::move(answer), r] { answer(r); });
}

void TestNetwork::PlayVideo(VideoReports reports) {
    std::lock_guard lock(m_);
    ShowOutcome outcome = next_;
    next_ = ShowOutcome::Viewer;
    // The random rates apply only when no outcome was scripted. With showFailRate 0.1 and skipRate
    // 0.5, about 10% fail, 45% are skipped and 45% run to the end.
    if (outcome == ShowOutcome::Viewer) {
        if (Roll() < s_.showFailRate)
            outcome = ShowOutcome::Fail;
        else if (Roll() < s_.skipRate)
            outcome = ShowOutcome::Skip;
    }
    // Overrides even a scripted outcome, as there is room for one video per network. The one
    // already playing goes on undisturbed, and the refused one gets its failed report alone.
    if (video_.on) outcome = ShowOutcome::Fail;
    if (outcome == ShowOutcome::Fail) {
        const std::string why = video_.on ? "another video is showing" : "the video could not be shown";
        AfterLocked(s_.showSeconds, [failed = std::move(reports.failed), why] {
            if (failed) failed(why);
        });
        return;
    }
    ++shown_;
    // The delayed jobs below carry this id. If the viewer leaves after 2 s, the job for the end of
    // the video still fires later, finds the video off or another id in place, and does nothing.
    const uint64_t id = ++video_.id;
    video_.on = true;
    video_.earned = false;
    // A scripted Complete closes by itself even with a viewer present; only an undecided video
    // waits for the close button.
    video_.waitsForViewer = outcome == ShowOutcome::Viewer && viewer_;
    // Lies in the future by the show latency; until then video() reports an elapsed time of 0.
    video_.start = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(s_.showSeconds));
    video_.length = s_.videoSeconds;
    video_.reports = std::move(reports);
    AfterLocked(s_.showSeconds, [this, id] {
        std::function<void()> started;
        {
            std::lock_guard l(m_);
            // A video skipped during the show latency is already off here and never reports a
            // start.
            if (video_.id == id && video_.on) started = video_.reports.started;
        }
        if (started) started();
    });
    // With the default settings a full video ends 0.1 + 5 = 5.1 s after the call, and a skipped
    // one at 0.1 + 2.5 = 2.6 s.
    const float end = s_.showSeconds + s_.videoSeconds;
    switch (outcome) {
        case ShowOutcome::Skip: AfterLocked(s_.showSeconds + s_.videoSeconds / 2, [this, id] { Finish(id, ShowCompletion::Skipped); }); break;
        case ShowOutcome::Unknown: AfterLocked(end, [this, id] { Finish(id, ShowCompletion::Unknown); }); break;
        default:
            // Covers Viewer and Complete. The reward is reported before the end, and with a
            // waiting viewer the video stays on until Close.
            AfterLocked(end, [this, id] {
                std::function<void()> earned;
                bool waits = false;
                {
                    std::lock_guard l(m_);
                    if (video_.id != id || !video_.on) return;
                    video_.earned = true;
                    earned = video_.reports.earned;
                    waits = video_.waitsForViewer;
                }
                if (earned) earned();
                if (!waits) Finish(id, ShowCompletion::Completed);
            });
            break;
    }
}

// Ends a video at most once: the first job to arrive clears `on` under the lock, and later ones
// return. It is cleared before the report, so the listener can start the next video from inside
// it.
void TestNetwork::Finish(uint64_t videoId, ShowCompletion state) {
    std::function<void(ShowCompletion)> finished;
    int times = 1;
    {
        std::lock_guard lock(m_);
        if (video_.id != videoId || !video_.on) return;
        video_.on = false;
        finished = std::move(video_.reports.finished);
        // Lets go of what the closures hold, such as network A's ad object, instead of keeping it
        // until the next video.
        video_.reports = {};
        if (s_.duplicateCompletions) times = 2;
    }
    if (finished)
        for (int i = 0; i < times; ++i) finished(state);
}

// Returns a copy that stays consistent while the worker moves on. The elapsed time stops at the
// full length while the video waits to be closed.
TestVideo TestNetwork::video() const {
    std::lock_guard lock(m_);
    TestVideo v;
    if (!video_.on) return v;
    v.showing = true;
    v.network = name_;
    v.length = video_.length;
    v.elapsed = std::clamp(std::chrono::duration<float>(Clock::now() - video_.start).count(), 0.0f, video_.length);
    v.earned = video_.earned;
    return v;
}

// Goes through the queue with no delay so that the report comes from the worker thread like the
// others. Pressing twice is harmless, as the second job finds the video off.
void TestNetwork::Skip() {
    std::lock_guard lock(m_);
    if (!video_.on || video_.earned) return;
    const uint64_t id = video_.id;
    AfterLocked(0, [this, id] { Finish(id, ShowCompletion::Skipped); });
}

void TestNetwork::Close() {
    std::lock_guard lock(m_);
    if (!video_.on || !video_.earned) return;
    const uint64_t id = video_.id;
    AfterLocked(0, [this, id] { Finish(id, ShowCompletion::Completed); });
}

// Must not be called from inside a report: running_ stays set until that report returns, so the
// wait could only time out.
bool TestNetwork::Settle(float timeoutSeconds) {
    std::unique_lock lock(m_);
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(timeoutSeconds));
    return idle_.wait_until(lock, until, [this] { return jobs_.empty() && !running_; });
}

int TestNetwork::videosShown() const {
    std::lock_guard lock(m_);
    return shown_;
}

// Must not be called from inside a report, since it waits for the running one to return. The video
// id keeps counting across a reset.
void TestNetwork::Reset(const TestNetworkSettings& s) {
    {
        std::unique_lock lock(m_);
        ++generation_;
        jobs_.clear();
        idle_.wait(lock, [this] { return !running_; });
        jobs_.clear();  // what the last running report scheduled
        idle_.notify_all();
        s_ = s;
        rng_.seed(s.seed);
        ready_ = true;
        next_ = ShowOutcome::Viewer;
        held_.clear();
        video_.on = false;
        video_.reports = {};
        shown_ = 0;
    }
    // Called after m_ is released because network B's override takes bm_, and B's Load takes bm_
    // before m_; holding both here in the opposite order could deadlock.
    ForgetState();
}

// ---------------------------------------------------------------- network A

class TestNetworkA::Ad : public RewardedAd, public std::enable_shared_from_this<TestNetworkA::Ad> {
public:
    // The network is held by reference, so an ad must not be used after its network is gone.
    Ad(TestNetworkA& net, std::string info) : net_(net), info_(std::move(info)) {}

    // SetReady(false) blocks a loaded ad without using it up; it can be shown again once the
    // network is ready. The ad's lock is taken before the network's.
    bool CanShowAd() const override {
        std::lock_guard lock(m_);
        return state_ == State::Loaded && net_.ready();
    }
    void SetFullScreenEvents(std::function<void(const AdError&)> failedToShow, std::function<void()> closed) override {
        std::lock_guard lock(m_);
        failedToShow_ = std::move(failedToShow);
        closed_ = std::move(closed);
    }
    // The ad must be owned by a shared_ptr, as LoadRewarded creates it. The closures hold `self`,
    // so the ad outlives its caller's reference until the last report. Once Shown it never returns
    // to Loaded, even if the video then fails.
    void Show(std::function<void(const Reward&)> earned) override {
        std::shared_ptr<Ad> self = shared_from_this();
        if (!CanShowAd()) {
            net_.After(net_.showSeconds(), [self] { self->Failed("the ad is not ready or was already shown"); });
            return;
        }
        {
            std::lock_guard lock(m_);
            state_ = State::Shown;
        }
        VideoReports r;
        // Looks at the state when the reward falls due, so an ad destroyed during its video pays
        // nothing.
        r.earned = [self, earned = std::move(earned)] {
            if (self->alive() && earned) earned(Reward{"coins", 1});
        };
        // The completion state is dropped: skipped and completed videos both just close, and only
        // the earned report tells them apart.
        r.finished = [self](ShowCompletion) { self->Closed(); };
        r.failed = [self](const std::string& why) { self->Failed(why); };
        net_.PlayVideo(std::move(r));
    }
    // Silences the ad's reports, but a video already running plays on in the network and still
    // blocks the next one.
    void Destroy() override {
        std::lock_guard lock(m_);
        state_ = State::Destroyed;
        failedToShow_ = nullptr;
        closed_ = nullptr;
    }
    std::string ResponseInfo() const override { return info_; }

private:
    enum class State { Loaded, Shown, Destroyed };
    bool alive() const {
        std::lock_guard lock(m_);
        return state_ != State::Destroyed;
    }
    // The handler is copied under the lock and called outside it, so it may call Destroy on this
    // same ad.
    void Failed(const std::string& why) {
        std::function<void(const AdError&)> f;
        {
            std::lock_guard lock(m_);
            f = failedToShow_;
        }
        if (f) f(AdError{4, why});
    }
    void Closed() {
        std::function<void()> f;
        {
            std::lock_guard lock(m_);
            f = closed_;
        }
        if (f) f();
    }

    TestNetworkA& net_;
    const std::string info_;
    mutable std::mutex m_;
    State state_ = State::Loaded;
    std::function<void(const AdError&)> failedToShow_;
    std::function<void()> closed_;
};

TestNetworkA::TestNetworkA() : TestNetwork("A") {}
TestNetworkA::~TestNetworkA() { Reset(); }  // no report may reach a half-destroyed network

// Cannot fail, and sets no flag: loads are accepted before it has reported.
void TestNetworkA::Initialize(std::function<void()> done) { After(initSeconds(), std::move(done)); }

void TestNetworkA::LoadRewarded(const std::string& adUnitId, const AdRequest& /*request*/, LoadDone done) {
    // Answered at once, even while loads are being held, and without touching the random rates.
    if (adUnitId.empty()) {
        After(0, [done = std::move(done)] { done(nullptr, AdError{1, "no ad unit id"}); });
        return;
    }
    RequestLoad([this, adUnitId, done = std::move(done)](LoadResult r) {
        switch (r) {
            case LoadResult::Fill: {
                done(std::make_shared<Ad>(*this, "test network A: rewarded video for " + adUnitId), std::nullopt);
                break;
            }
            case LoadResult::NoFill: done(nullptr, AdError{3, "no fill"}); break;
            case LoadResult::Error: done(nullptr, AdError{2, "network error"}); break;
        }
    });
}

// ---------------------------------------------------------------- network B

TestNetworkB::TestNetworkB() : TestNetwork("B") {}
// Must run while this class is still whole: ForgetState then reaches the override below, and no
// queued job can touch bm_ or the sets after they are gone.
TestNetworkB::~TestNetworkB() { Reset(); }

void TestNetworkB::ForgetState() {
    std::lock_guard lock(bm_);
    initialized_ = false;
    loaded_.clear();
    meta_.clear();
}

void TestNetworkB::Initialize(const std::string& gameId, bool /*testMode*/, ListenerB* listener) {
    if (gameId.empty()) {
        After(initSeconds(), [listener] { listener->OnInitializationFailed("no game id"); });
        return;
    }
    After(initSeconds(), [this, listener] {
        {
            std::lock_guard lock(bm_);
            // Set before the report, so a listener may call Load from OnInitializationComplete.
            initialized_ = true;
        }
        listener->OnInitializationComplete();
    });
}

void TestNetworkB::Load(const std::string& placement, ListenerB* listener) {
    {
        std::lock_guard lock(bm_);
        // Refused instead of held, even when the network is not ready. After locks m_ while bm_ is
        // held, which sets the lock order for this class.
        if (!initialized_) {
            After(0, [placement, listener] { listener->OnAdFailedToLoad(placement, "not initialized"); });
            return;
        }
    }
    RequestLoad([this, placement, listener](LoadResult r) {
        switch (r) {
            case LoadResult::Fill:
                {
                    std::lock_guard lock(bm_);
                    // Recorded before the report so the listener can show the video from inside
                    // OnAdLoaded. Loading a placement twice still allows only one show.
                    loaded_.insert(placement);
                }
                listener->OnAdLoaded(placement);
                break;
            case LoadResult::NoFill: listener->OnAdFailedToLoad(placement, "no fill"); break;
            case LoadResult::Error: listener->OnAdFailedToLoad(placement, "network error"); break;
        }
    });
}

void TestNetworkB::Show(const std::string& placement, ListenerB* listener) {
    bool loaded;
    {
        std::lock_guard lock(bm_);
        // Taking the name out here uses up the load, so a second Show of the same placement fails
        // until another load fills.
        loaded = loaded_.erase(placement) > 0;
    }
    if (!loaded) {
        After(showSeconds(), [placement, listener] { listener->OnShowFailure(placement, "not loaded"); });
        return;
    }
    // The earned report is left unset: this network tells of a reward only through the Completed
    // state.
    VideoReports r;
    r.started = [placement, listener] { listener->OnShowStart(placement); };
    r.finished = [placement, listener](ShowCompletion state) { listener->OnShowComplete(placement, state); };
    // A video that could not be shown stays loaded, as with the real network.
    r.failed = [this, placement, listener](const std::string& why) {
        {
            std::lock_guard lock(bm_);
            loaded_.insert(placement);
        }
        listener->OnShowFailure(placement, why);
    };
    PlayVideo(std::move(r));
}

// Works before initialization too, and the values last until Reset.
void TestNetworkB::SetMetaData(const std::string& category, const std::string& key, const std::string& value) {
    std::lock_guard lock(bm_);
    meta_[category + "." + key] = value;
}

std::string TestNetworkB::metaData(const std::string& category, const std::string& key) const {
    std::lock_guard lock(bm_);
    auto it = meta_.find(category + "." + key);
    return it == meta_.end() ? std::string() : it->second;
}

}  // namespace eng::ads
