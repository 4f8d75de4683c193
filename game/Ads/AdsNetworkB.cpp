#include "game/Ads/AdsNetworkB.h"

#include "engine/ads/AdNetworks.h"
#include "engine/core/FrameQueue.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <utility>

#ifndef TRUCK_ADS_B_GAME_ID
#define TRUCK_ADS_B_GAME_ID ""
#endif

const std::string AdsNetworkB::GAME_ID = TRUCK_ADS_B_GAME_ID;

namespace {

// What the network holds on to for the whole run: it hands every report over to the frame
// thread, where the listener component takes it.
class Relay : public eng::ads::ListenerB {
public:
    void OnInitializationComplete() override {
        To([](AdsNetworkBListener& l) { l.OnInitializationComplete(); });
    }
    void OnAdLoaded(const std::string& placement) override {
        To([placement](AdsNetworkBListener& l) { l.OnAdLoaded(placement); });
    }
    void OnShowStart(const std::string& placement) override {
        To([placement](AdsNetworkBListener& l) { l.OnShowStart(placement); });
    }
    void OnShowComplete(const std::string& placement, eng::ads::ShowCompletion state) override {
        To([placement, state](AdsNetworkBListener& l) { l.OnShowComplete(placement, state); });
    }
    // Initialization and load failures, show failures and clicks change nothing.

private:
    template <class F>
    static void To(F f) {
        eng::FrameQueue::Main().Post([f] {
            if (AdsNetworkBListener* l = AdsNetworkB::Listener()) f(*l);
        });
    }
};

Relay& TheRelay() {
    static Relay* relay = new Relay();  // the network may report up to the very end
    return *relay;
}

}  // namespace

AdsNetworkBListener* AdsNetworkB::Listener() {
    if (AdsNetworkBListener* l = listener.get()) return l;
    eng::World* w = eng::World::Current();
    if (!w) return nullptr;
    eng::Object* o = w->CreateObject("AdsNetworkBListener");
    w->KeepAcrossScenes(o);
    listener = o->AddComponent<AdsNetworkBListener>();
    return listener.get();
}

void AdsNetworkB::Init() {
    if (init) return;
    Listener();
    eng::ads::B().Initialize(GAME_ID, false, &TheRelay());
    init = true;
}

void AdsNetworkB::ShowRew(std::function<void()> action) {
    rewAction = std::move(action);
    eng::ads::B().Show(kRewardedPlacement, &TheRelay());
}

void AdsNetworkB::SetGDPR(bool a) { eng::ads::B().SetMetaData("gdpr", "consent", a ? "true" : "false"); }

void AdsNetworkBListener::OnInitializationComplete() { eng::ads::B().Load(AdsNetworkB::kRewardedPlacement, &TheRelay()); }

void AdsNetworkBListener::OnAdLoaded(const std::string& placement) {
    if (placement == AdsNetworkB::kRewardedPlacement) AdsNetworkB::RewIsLoaded = true;
}

void AdsNetworkBListener::OnShowStart(const std::string& placement) {
    if (placement == AdsNetworkB::kRewardedPlacement) AdsNetworkB::RewIsLoaded = false;
}

void AdsNetworkBListener::OnShowComplete(const std::string& placement, eng::ads::ShowCompletion state) {
    // Each video ends its request: the action is taken out first, so a repeated or late
    // completion report pays nothing.
    if (placement == AdsNetworkB::kRewardedPlacement) {
        std::function<void()> reward = std::exchange(AdsNetworkB::rewAction, nullptr);
        if (reward && state == eng::ads::ShowCompletion::Completed) reward();
    }
    eng::ads::B().Load(placement, &TheRelay());
}
