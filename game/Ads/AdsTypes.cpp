#include "game/Ads/AdsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/Ads/AdsManager.h"

#include <string>

namespace {
void NoArguments(const std::string& op, const eng::Json& args) {
    if (!args.is_null() && !(args.is_array() && args.empty())) throw eng::FieldError(op + " takes no arguments, got " + args.dump());
}
}  // namespace

void RegisterGameAdsTypes() {
    auto& reg = eng::TypeRegistry::Get();
    reg.AddStaticOperation("AdsManager.Init", [](const eng::Json& args) {
        NoArguments("AdsManager.Init", args);
        AdsManager::Init();
        return eng::Json();
    });
    reg.AddStaticOperation("AdsManager.init", [](const eng::Json& args) {
        NoArguments("AdsManager.init", args);
        return eng::Json(AdsManager::init);
    });
    reg.AddStaticOperation("AdsManager.adsType", [](const eng::Json& args) {
        NoArguments("AdsManager.adsType", args);
        return eng::Json(AdsManager::adsType);
    });
}
