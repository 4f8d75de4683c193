#pragma once
// Puts the advertising facade, both wrappers and the desktop test networks back to their
// state at program start, so each test starts from a fresh run. Fast settings keep the
// networks' real-time waits to a few milliseconds.
#include "engine/ads/AdNetworks.h"
#include "engine/ads/TestAdNetworks.h"
#include "engine/core/FrameQueue.h"
#include "engine/core/World.h"
#include "game/Ads/AdsManager.h"
#include "game/Ads/AdsNetworkA.h"
#include "game/Ads/AdsNetworkB.h"

inline eng::ads::TestNetworkSettings FastAdNetworks() {
    eng::ads::TestNetworkSettings s;
    s.initSeconds = 0.005f;
    s.loadSecondsMin = s.loadSecondsMax = 0.005f;
    s.showSeconds = 0.005f;
    s.videoSeconds = 0.03f;
    return s;
}

inline void ResetAds(const eng::ads::TestNetworkSettings& s = FastAdNetworks()) {
    eng::ads::TestNetwork::SetViewer(false);
    eng::ads::TestA().Reset(s);
    eng::ads::TestB().Reset(s);
    eng::FrameQueue::Main().Clear();
    AdsManager::init = false;
    AdsManager::adsType = false;
    AdsNetworkA::isInit = false;
    AdsNetworkA::rewardedAd.reset();
    AdsNetworkB::init = false;
    AdsNetworkB::rewAction = nullptr;
    AdsNetworkB::RewIsLoaded = false;
    AdsNetworkB::listener = nullptr;
}

// Steps the world until no network has a report on its way and every handed-over report
// has run (a report may ask for more: a finished video asks for the next one).
inline bool SettleAds(eng::World& w, float frame = 1.0f / 60) {
    for (int i = 0; i < 100; ++i) {
        if (!eng::ads::TestA().Settle(5) || !eng::ads::TestB().Settle(5)) return false;
        if (eng::FrameQueue::Main().pending() == 0) return true;
        w.Step(frame);
    }
    return false;
}
