#pragma once
// The second ad network's wrapper: starts it with a listener that lives for the whole
// run, keeps the rewarded placement loaded and shows it. The network reports on its own
// threads; the listener component handles every report on the frame thread.
#include "engine/ads/AdNetworkB.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>

class AdsNetworkBListener;

class AdsNetworkB {
public:
    static inline bool init = false;
    static inline std::function<void()> rewAction;  // the pending reward action
    static inline bool RewIsLoaded = false;         // a rewarded video is ready (read only)
    static inline eng::Ref<AdsNetworkBListener> listener;
    // The game id, from the build configuration (TRUCK_ADS_B_GAME_ID).
    static const std::string GAME_ID;
    static constexpr const char* kRewardedPlacement = "Android_Rewarded";

    static void Init();
    // Shows the rewarded placement; `action` replaces any pending one and runs once, when
    // the video completes.
    static void ShowRew(std::function<void()> action);
    // The player's consent, as the network's "gdpr" metadata.
    static void SetGDPR(bool a);

    // The listener, made again (kept across scenes) if the world that held it has gone;
    // null without a world.
    static AdsNetworkBListener* Listener();
};

// The network's reports, on the frame thread.
class AdsNetworkBListener : public eng::Component {
public:
    void OnInitializationComplete();
    void OnAdLoaded(const std::string& placement);
    void OnShowStart(const std::string& placement);
    void OnShowComplete(const std::string& placement, eng::ads::ShowCompletion state);
};
