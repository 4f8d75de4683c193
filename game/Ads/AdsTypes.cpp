/*
 * Exposes the ad classes to scripts as named static operations. Query wraps the ones without
 * arguments, which either act and return null or read a flag at the moment of the call; SetGDPR is
 * registered directly because it takes a value.
 */
#include "game/Ads/AdsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/Ads/AdsManager.h"
#include "game/Ads/AdsNetworkA.h"
#include "game/Ads/AdsNetworkB.h"

#include <functional>
#include <string>

namespace {
// Both null and [] count as no arguments; an empty object {} is refused.
void NoArguments(const std::string& op, const eng::Json& args) {
    if (!args.is_null() && !(args.is_array() && args.empty())) throw eng::FieldError(op + " takes no arguments, got " + args.dump());
}

// Rewards paid to requests made by scripts (AdsManager.ShowRewardedAd).
int scriptRewards = 0;

void Query(const std::string& op, std::function<eng::Json()> read) {
    eng::TypeRegistry::Get().AddStaticOperation(op, [op, read](const eng::Json& args) {
        NoArguments(op, args);
        return read();
    });
}
}  // namespace

void RegisterGameAdsTypes() {
    auto& reg = eng::TypeRegistry::Get();
    eng::RegisterComponent<AdsNetworkBListener>("AdsNetworkBListener");
    Query("AdsManager.Init", [] {
        AdsManager::Init();
        return eng::Json();
    });
    // Returns before any reward is paid. The count rises later, from the reward action, so a
    // script has to wait and then read scriptRewards.
    Query("AdsManager.ShowRewardedAd", [] {
        AdsManager::ShowRewardedAd([] { ++scriptRewards; });
        return eng::Json();
    });
    Query("AdsManager.scriptRewards", [] { return eng::Json(scriptRewards); });
    Query("AdsManager.init", [] { return eng::Json(AdsManager::init); });
    Query("AdsManager.adsType", [] { return eng::Json(AdsManager::adsType); });
    Query("AdsNetworkA.RewIsLoaded", [] { return eng::Json(AdsNetworkA::RewIsLoaded()); });
    Query("AdsNetworkB.RewIsLoaded", [] { return eng::Json(AdsNetworkB::RewIsLoaded); });
    reg.AddStaticOperation("AdsNetworkB.SetGDPR", [](const eng::Json& args) {
        // Accepts a bare true or a one-element [true]; a longer list stays an array and fails the
        // boolean check.
        const eng::Json a = args.is_array() && args.size() == 1 ? args[0] : args;
        if (!a.is_boolean()) throw eng::FieldError("AdsNetworkB.SetGDPR takes true or false, got " + args.dump());
        AdsNetworkB::SetGDPR(a.get<bool>());
        return eng::Json();
    });
}
