#pragma once
// The one door to rewarded videos from the two ad networks. A caller hands over a reward
// action that runs only once the player has earned the reward; requests alternate which
// network is asked first.
#include <functional>

class AdsManager {
public:
    static inline bool init = false;     // both networks started
    static inline bool adsType = false;  // flips after every request

    // Starts both networks; calling it again changes nothing.
    static void Init();
    // Returns at once; `a` runs later, when and if the reward is earned.
    static void ShowRewardedAd(std::function<void()> a);
};
