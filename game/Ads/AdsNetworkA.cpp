/*
 * Runs one rewarded video through a cycle of load, show and reload. Init queues the first load
 * once the network has started; Loaded stores the ad and hooks its two full-screen events, and
 * either one leads through ReloadAfter back to LoadRewarded. The callbacks touch the shared
 * rewardedAd only from tasks posted to the frame queue.
 */
#include "game/Ads/AdsNetworkA.h"

#include "engine/ads/AdNetworks.h"
#include "engine/core/FrameQueue.h"
#include "engine/core/Log.h"

#include <optional>
#include <utility>

#ifndef TRUCK_ADS_A_REWARDED_UNIT
#define TRUCK_ADS_A_REWARDED_UNIT ""
#endif

const std::string AdsNetworkA::REW_ID = TRUCK_ADS_A_REWARDED_UNIT;

namespace {

void Post(std::function<void()> fn) { eng::FrameQueue::Main().Post(std::move(fn)); }

// Reloads only for the ad still held: a late event of a replaced ad asks for nothing.
void ReloadAfter(const std::weak_ptr<eng::ads::RewardedAd>& ad) {
    Post([ad] {
        // While a load is under way rewardedAd is null, and so is the lock of an expired ad.
        // Without the expired() test the two would match and start a second load.
        if (!ad.expired() && ad.lock() == AdsNetworkA::rewardedAd) AdsNetworkA::LoadRewarded();
    });
}

void Loaded(std::shared_ptr<eng::ads::RewardedAd> ad, const std::optional<eng::ads::AdError>& error) {
    if (!ad || error) {
        eng::LogInfo("Rewarded ad failed to load: " + (error ? error->message : std::string("no ad")));
        return;
    }
    eng::LogInfo("Rewarded ad loaded: " + ad->ResponseInfo());
    // Overlapping loads can each deliver an ad; the later one replaces the earlier.
    if (AdsNetworkA::rewardedAd && AdsNetworkA::rewardedAd != ad) AdsNetworkA::rewardedAd->Destroy();
    AdsNetworkA::rewardedAd = ad;
    // Weak, because handlers kept by the ad would otherwise hold the ad itself alive.
    std::weak_ptr<eng::ads::RewardedAd> weak = ad;
    ad->SetFullScreenEvents([weak](const eng::ads::AdError&) { ReloadAfter(weak); }, [weak] { ReloadAfter(weak); });
}

}  // namespace

void AdsNetworkA::Init() {
    if (isInit) return;
    eng::ads::A().Initialize([] { Post(LoadRewarded); });
    isInit = true;
}

void AdsNetworkA::LoadRewarded() {
    // Cleared before the request, so RewIsLoaded is false until the new ad arrives.
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    eng::ads::A().LoadRewarded(REW_ID, eng::ads::AdRequest{},
                               [](std::shared_ptr<eng::ads::RewardedAd> ad, std::optional<eng::ads::AdError> error) {
                                   Post([ad = std::move(ad), error = std::move(error)] { Loaded(ad, error); });
                               });
}

bool AdsNetworkA::RewIsLoaded() { return rewardedAd && rewardedAd->CanShowAd(); }

void AdsNetworkA::ShowRewarded(std::function<void()> action) {
    if (!RewIsLoaded()) return;
    // One reward per shown video, however often the network says it was earned.
    auto pending = std::make_shared<std::function<void()>>(std::move(action));
    rewardedAd->Show([pending](const eng::ads::Reward&) {
        Post([pending] {
            // Emptied before the call, so a second queued report finds null.
            std::function<void()> reward = std::exchange(*pending, nullptr);
            if (reward) reward();
        });
    });
}
