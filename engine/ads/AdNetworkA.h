#pragma once
// The first ad network, shaped like its SDK: initialize with a completion, load a rewarded
// ad (the ad or an error), ask the ad whether it can be shown, show it with an earned-reward
// callback, and hear its two full-screen events. Every callback may arrive on any thread,
// also before the call that caused it has returned; the caller hands them to its own
// thread (FrameQueue).
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace eng::ads {

struct AdError {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// One loaded rewarded video. It can be shown once.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    // False once shown, destroyed or expired.
    virtual bool CanShowAd() const = 0;
    // The two full-screen events: the video could not be shown, or it was closed (with or
    // without the reward). Set them before Show.
    virtual void SetFullScreenEvents(std::function<void(const AdError&)> failedToShow, std::function<void()> closed) = 0;
    // `earned` runs when the viewer has watched far enough for the reward.
    virtual void Show(std::function<void(const Reward&)> earned) = 0;
    // Frees the ad; no event of it follows.
    virtual void Destroy() = 0;
    // What the network says about the fill (for the debug log).
    virtual std::string ResponseInfo() const = 0;
};

struct AdRequest {};  // the default request: no keywords, no extras

class NetworkA {
public:
    using LoadDone = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;

    virtual ~NetworkA() = default;
    virtual void Initialize(std::function<void()> done) = 0;
    // Exactly one of `ad` and `error` is set when `done` runs.
    virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request, LoadDone done) = 0;
};

}  // namespace eng::ads
