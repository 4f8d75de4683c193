#pragma once
// The first ad network's wrapper: starts it, keeps one rewarded video loaded (a new one
// after each use) and shows it. The network reports on its own threads; everything here
// runs on the frame thread (reports come through eng::FrameQueue).
#include "engine/ads/AdNetworkA.h"

#include <functional>
#include <memory>
#include <string>

class AdsNetworkA {
public:
    static inline bool isInit = false;
    static inline std::shared_ptr<eng::ads::RewardedAd> rewardedAd;
    // The rewarded ad unit, from the build configuration (TRUCK_ADS_A_REWARDED_UNIT).
    static const std::string REW_ID;

    static void Init();
    // Drops the current video and asks for a new one. A failed load is not retried.
    static void LoadRewarded();
    static bool RewIsLoaded();
    // Shows the loaded video, if any; `action` runs once, when the reward is earned.
    static void ShowRewarded(std::function<void()> action);
};
