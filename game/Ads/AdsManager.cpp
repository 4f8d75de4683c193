#include "game/Ads/AdsManager.h"

void AdsManager::Init() { init = true; }

void AdsManager::ShowRewardedAd(std::function<void()> /*a*/) {
    Init();
    // Neither network has a video loaded, so the reward is never earned and the action
    // is dropped.
    adsType = !adsType;
}
