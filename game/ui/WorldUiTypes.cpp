/*
 * Exposes the world interface to the type registry: component fields under their member names,
 * plus operations that drive or query the running interface. Operations added through
 * AddUiOperation first find the scene's UIWorld and fail with eng::FieldError if there is none;
 * the ones that take a value then pass it through Single and check its JSON type before calling
 * the method. Operations that need only static state go straight to the registry and work without
 * a UIWorld. Actions answer with a null Json, queries with the value read.
 */
#include "game/ui/WorldUiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ui/CarHud.h"
#include "game/ui/HintBubbles.h"
#include "game/ui/HudViews.h"
#include "game/ui/LevelMap.h"
#include "game/ui/MapPlayerIcon.h"
#include "game/ui/MiniMapMarker.h"
#include "game/ui/PlayerMapMarker.h"
#include "game/ui/UIStore.h"
#include "game/ui/UIWorld.h"

#include <functional>
#include <string>

namespace {

using eng::Json;

// Accepts the one argument bare or wrapped, so true and [true] give the same result. An empty
// array throws with "got 0", and null counts as no argument. Only one layer is removed: [[1]]
// gives [1], which the callers' type checks then reject. The value is returned as a copy, so it
// does not depend on the lifetime of args.
Json Single(const std::string& op, const Json& args) {
    if (args.is_array()) {
        if (args.size() != 1) throw eng::FieldError(op + " takes 1 argument, got " + std::to_string(args.size()));
        return args[0];
    }
    if (args.is_null()) throw eng::FieldError(op + " takes 1 argument, got none");
    return args;
}

// Prefixes the name with "UIWorld.", so "SetMM" is registered as "UIWorld.SetMM". The wrapper
// passes fn a live reference, which spares each operation its own null check. Argument checks stay
// with fn, because some operations take no value and ignore args.
void AddUiOperation(const std::string& name, std::function<Json(UIWorld&, const Json&)> fn) {
    const std::string op = "UIWorld." + name;
    eng::TypeRegistry::Get().AddStaticOperation(op, [op, fn](const Json& args) {
        // Looked up on each call rather than captured, because registration is not tied to a scene
        // and the UIWorld can differ from one call to the next.
        UIWorld* ui = UIWorld::uiWorld.get();
        if (!ui) throw eng::FieldError(op + ": this scene has no UIWorld");
        return fn(*ui, args);
    });
}

}  // namespace

void RegisterGameWorldUiTypes() {
    using eng::TypeBuilder;
    eng::RegisterComponent<UIWorld>("UIWorld", [](TypeBuilder<UIWorld>& f) {
        f.Field("btnCamera", &UIWorld::btnCamera);
        f.Field("btnLight", &UIWorld::btnLight);
        f.Field("btnPause", &UIWorld::btnPause);
        f.Field("btnPResume", &UIWorld::btnPResume);
        f.Field("btnPRestart", &UIWorld::btnPRestart);
        f.Field("btnPExit", &UIWorld::btnPExit);
        f.Field("btnMap", &UIWorld::btnMap);
        f.Field("btnMapX", &UIWorld::btnMapX);
        f.Field("btnZoom", &UIWorld::btnZoom);
        f.Field("btnUnzoom", &UIWorld::btnUnzoom);
        f.Field("btnMStart", &UIWorld::btnMStart);
        f.Field("btnStoreContinue", &UIWorld::btnStoreContinue);
        f.Field("btnMDContinue", &UIWorld::btnMDContinue);
        f.Field("btnMDAds", &UIWorld::btnMDAds);
        f.Field("btnMFRestart", &UIWorld::btnMFRestart);
        f.Field("btnMFAds", &UIWorld::btnMFAds);
        f.Field("panelBg", &UIWorld::panelBg);
        f.Field("panelPause", &UIWorld::panelPause);
        f.Field("panelMap", &UIWorld::panelMap);
        f.Field("panelMission", &UIWorld::panelMission);
        f.Field("panelStore", &UIWorld::panelStore);
        f.Field("panelMissionDone", &UIWorld::panelMissionDone);
        f.Field("panelMissionF", &UIWorld::panelMissionF);
        f.Field("labelCLevel", &UIWorld::labelCLevel);
        f.Field("labelPlayerMoney", &UIWorld::labelPlayerMoney);
        f.Field("carUIPlayerMoney", &UIWorld::carUIPlayerMoney);
        f.Field("labelMM", &UIWorld::labelMM);
        f.Field("bubbleGo", &UIWorld::bubbleGo);
        f.Field("bubbleText", &UIWorld::bubbleText);
        f.Field("labelMissionMoney", &UIWorld::labelMissionMoney);
        f.Field("missionAStartText", &UIWorld::missionAStartText);
        f.Field("missionTypeGo", &UIWorld::missionTypeGo);
        f.Field("labelMissionDoneMoney", &UIWorld::labelMissionDoneMoney);
        // The three operations here are read-only queries. Their public names differ from the
        // methods behind them: cMoney reads shownMoney, missionMoney reads briefingMoney and
        // mdSkipAd reads doublingGranted. Renaming a method leaves callers alone; changing the
        // string does not.
        f.Operation("cMoney", [](UIWorld& u, const Json&) { return Json(u.shownMoney()); });
        f.Operation("missionMoney", [](UIWorld& u, const Json&) { return Json(u.briefingMoney()); });
        f.Operation("mdSkipAd", [](UIWorld& u, const Json&) { return Json(u.doublingGranted()); });
    });
    eng::RegisterComponent<CarHud>("CarHud", [](TypeBuilder<CarHud>& f) {
        f.Field("textSpeed", &CarHud::textSpeed);
        f.Field("textfuel", &CarHud::textfuel);
        f.Field("textHp", &CarHud::textHp);
        f.Field("textCargo", &CarHud::textCargo);
        f.Field("textHealth", &CarHud::textHealth);
        f.Field("textTime", &CarHud::textTime);
        f.Field("panelCargo", &CarHud::panelCargo);
        f.Field("panelHealth", &CarHud::panelHealth);
        f.Field("panelTime", &CarHud::panelTime);
    });
    // Registered with an empty builder: the type is known by name but exposes no fields or
    // operations.
    eng::RegisterComponent<FaceCamera>("FaceCamera", [](TypeBuilder<FaceCamera>&) {});
    eng::RegisterComponent<CameraHud>("CameraHud", [](TypeBuilder<CameraHud>& f) {
        f.Field("viewName", &CameraHud::viewName);
        f.Field("viewNameText", &CameraHud::viewNameText);
        f.Field("strip", &CameraHud::strip);
        f.Field("stripSpeed", &CameraHud::stripSpeed);
        f.Field("stripFuel", &CameraHud::stripFuel);
        f.Field("stripHp", &CameraHud::stripHp);
        f.Field("stripTime", &CameraHud::stripTime);
        f.Field("stripCargo", &CameraHud::stripCargo);
        f.Field("stripHealth", &CameraHud::stripHealth);
        f.Field("stripTimeItem", &CameraHud::stripTimeItem);
        f.Field("stripCargoItem", &CameraHud::stripCargoItem);
        f.Field("stripHealthItem", &CameraHud::stripHealthItem);
    });
    // The field strings are the names by which the registry knows the members, here and in the
    // other registrations, so a renamed member should keep its string unless the data that uses it
    // changes too.
    eng::RegisterComponent<PanelDetails>("PanelDetails", [](TypeBuilder<PanelDetails>& f) {
        f.Field("briefingTime", &PanelDetails::briefingTime);
        f.Field("briefingTimeText", &PanelDetails::briefingTimeText);
        f.Field("briefingDistanceText", &PanelDetails::briefingDistanceText);
        f.Field("briefingCargoText", &PanelDetails::briefingCargoText);
        f.Field("failedText", &PanelDetails::failedText);
        f.Field("failedIcon", &PanelDetails::failedIcon);
        f.Field("chosenMarks", &PanelDetails::chosenMarks);
    });
    eng::RegisterComponent<ControlsHint>("ControlsHint", [](TypeBuilder<ControlsHint>& f) {
        f.Field("panel", &ControlsHint::panel);
        f.Field("keysText", &ControlsHint::keysText);
        f.Field("actionsText", &ControlsHint::actionsText);
    });
    eng::RegisterComponent<UIStore>("UIStore", [](TypeBuilder<UIStore>& f) {
        f.Field("btnCargo", &UIStore::btnCargo);
        f.Field("btnSpeed", &UIStore::btnSpeed);
        f.Field("btnRepair", &UIStore::btnRepair);
    });
    eng::RegisterComponent<LevelMap>("LevelMap", [](TypeBuilder<LevelMap>& f) {
        f.Field("mapCamera", &LevelMap::mapCamera);
        f.Field("mapPosition", &LevelMap::mapPosition);
        f.Field("zoomLevel", &LevelMap::zoomLevel);
    });
    eng::RegisterComponent<MiniMapMarker>("MiniMapMarker", [](TypeBuilder<MiniMapMarker>& f) {
        f.Field("uiMarkerTransform", &MiniMapMarker::uiMarkerTransform);
        f.Field("playerTransform", &MiniMapMarker::playerTransform);
        f.Field("dpPosition", &MiniMapMarker::dpPosition);
        f.Field("dpDirection", &MiniMapMarker::dpDirection);
        f.Field("distance", &MiniMapMarker::distance);
        f.Field("uiMarkerPosition", &MiniMapMarker::uiMarkerPosition);
    });
    // The builder parameter f and the member MapPlayerIcon::f are unrelated; the string "f" refers
    // to the member.
    eng::RegisterComponent<MapPlayerIcon>("MapPlayerIcon", [](TypeBuilder<MapPlayerIcon>& f) {
        f.Field("a", &MapPlayerIcon::a);
        f.Field("myTransform", &MapPlayerIcon::myTransform);
        f.Field("f", &MapPlayerIcon::f);
    });
    eng::RegisterComponent<PlayerMapMarker>("PlayerMapMarker", [](TypeBuilder<PlayerMapMarker>& f) {
        f.Field("myTransform", &PlayerMapMarker::myTransform);
        f.Field("playerTransform", &PlayerMapMarker::playerTransform);
        f.Field("a", &PlayerMapMarker::a);
    });

    // PauseGame is static and the UIWorld parameter goes unused, yet the call still needs a
    // UIWorld in the scene because the wrapper checks for one first.
    AddUiOperation("PauseGame", [](UIWorld&, const Json& args) {
        const Json a = Single("UIWorld.PauseGame", args);
        // Only a JSON bool passes. Numbers such as 1 and texts such as "true" are rejected rather
        // than converted.
        if (!a.is_boolean()) throw eng::FieldError("UIWorld.PauseGame: expected a bool, got " + a.dump());
        UIWorld::PauseGame(a.get<bool>());
        return Json();
    });
    // The amount may be negative, as in [-250]. A number written with a fraction part, such as
    // 250.0, is not a JSON integer and throws instead of being rounded.
    AddUiOperation("SetMM", [](UIWorld& u, const Json& args) {
        const Json a = Single("UIWorld.SetMM", args);
        if (!a.is_number_integer()) throw eng::FieldError("UIWorld.SetMM: expected an int, got " + a.dump());
        u.SetMM(a.get<int32_t>());
        return Json();
    });
    // The text must be a JSON string; a number is not turned into text.
    AddUiOperation("ShowBubble", [](UIWorld& u, const Json& args) {
        const Json a = Single("UIWorld.ShowBubble", args);
        if (!a.is_string()) throw eng::FieldError("UIWorld.ShowBubble: expected a text, got " + a.dump());
        u.ShowBubble(a.get<std::string>());
        return Json();
    });
    // This operation and SkipFailedMission ignore their arguments, so extra values do not cause an
    // error.
    AddUiOperation("DoubleReward", [](UIWorld& u, const Json&) {
        u.DoubleReward();
        return Json();
    });
    AddUiOperation("SkipFailedMission", [](UIWorld& u, const Json&) {
        u.SkipFailedMission();
        return Json();
    });
    auto& reg = eng::TypeRegistry::Get();
    // Registered directly, without AddUiOperation, because freezePending is static and can answer
    // when the scene has no UIWorld.
    reg.AddStaticOperation("UIWorld.freezePending", [](const Json&) { return Json(UIWorld::freezePending()); });
    // Counts the entries of the static list aus that are muted at this moment. Empty references
    // are skipped before mute is read: with one muted source, one audible source and one empty
    // reference the answer is 1.
    reg.AddStaticOperation("UIWorld.mutedCount", [](const Json&) {
        int32_t n = 0;
        for (const auto& s : UIWorld::aus)
            if (s && s->mute) ++n;
        return Json(n);
    });
    // Works on HintBubbles' static interface, so there is no UIWorld check in front of it.
    reg.AddStaticOperation("HintBubbles.ShowHitBubble", [](const Json&) {
        HintBubbles::ShowHitBubble();
        return Json();
    });
    // The counter is read at each call, so a caller can compare its value before and after
    // ShowHitBubble.
    reg.AddStaticOperation("HintBubbles.hitC", [](const Json&) { return Json(HintBubbles::hitC); });
}
