#include "game/Ads/AdsManager.h"

#include "game/Ads/AdsNetworkA.h"
#include "game/Ads/AdsNetworkB.h"

void AdsManager::Init() {
    if (init) return;
    AdsNetworkB::Init();
    AdsNetworkA::Init();
    init = true;
}

void AdsManager::ShowRewardedAd(std::function<void()> a) {
    Init();
    const bool gA = AdsNetworkA::RewIsLoaded();
    const bool gB = AdsNetworkB::RewIsLoaded;
    // Each turn prefers the other network than the last, falling back when it has nothing.
    const bool useA = adsType ? gA : !gB;
    if (useA)
        AdsNetworkA::ShowRewarded(std::move(a));
    else
        AdsNetworkB::ShowRew(std::move(a));
    adsType = !adsType;
}
