/*
 * Binds the garage components and, through one call, the menu ones to names in the type registry.
 * Each type gets a table of keyed fields, and some also get operations that take JSON arguments
 * and forward them to a method. Names and keys are strings apart from the C++ identifiers:
 * renaming a member leaves its key as it was, while changing a key breaks the match with data
 * written under the old one.
 */
#include "game/garage/GarageTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/garage/CarPaint.h"
#include "game/garage/GarageSettings.h"
#include "game/garage/UIGarage.h"
#include "game/garage/UIGarageColors.h"
#include "game/garage/UIGarageUpgrades.h"
#include "game/garage/MenuTypes.h"
#include "game/garage/UpgradeBarSprites.h"

#include <string>

namespace {

// Takes the argument bare or as a one-element array, so -1 and [-1] both give -1. An empty or
// longer array is not unwrapped; it then fails the integer test and throws with `op` in the
// message, as 1.5 or a string does.
int32_t IntArgument(const std::string& op, const eng::Json& args) {
    const eng::Json& v = args.is_array() && args.size() == 1 ? args[0] : args;
    if (!v.is_number_integer()) throw eng::FieldError(op + ": expected one int argument, got " + args.dump());
    return v.get<int32_t>();
}

}  // namespace

void RegisterGameGarageTypes() {
    using eng::Json;
    using eng::TypeBuilder;
    // One call to this function covers both groups; calling the menu registration separately as
    // well would run it twice.
    RegisterGameMenuTypes();
    // The rows of these lists bring their own descriptions: CarUpgrBar and CStruct through
    // Describe, Color32 through its codec. A new member of a row is added there, not here.
    eng::RegisterComponent<GarageSettings>("GarageSettings", [](TypeBuilder<GarageSettings>& f) {
        f.Field("carRepairPriceList", &GarageSettings::carRepairPriceList);
        f.Field("carUpgrBarList", &GarageSettings::carUpgrBarList);
        f.Field("cList", &GarageSettings::cList);
        f.Field("upgrColorList", &GarageSettings::upgrColorList);
    });
    // UIGarage::SetBar tests these references one by one, so an unset one leaves just its own bar
    // or swatch unchanged.
    eng::RegisterComponent<UpgradeBarSprites>("UpgradeBarSprites", [](TypeBuilder<UpgradeBarSprites>& f) {
        f.Field("uPB1", &UpgradeBarSprites::uPB1);
        f.Field("uPB2", &UpgradeBarSprites::uPB2);
        f.Field("uPB3", &UpgradeBarSprites::uPB3);
        f.Field("uPBC", &UpgradeBarSprites::uPBC);
    });
    eng::RegisterComponent<UIGarage>("UIGarage", [](TypeBuilder<UIGarage>& f) {
        f.Field("btnPlay", &UIGarage::btnPlay);
        f.Field("btnL", &UIGarage::btnL);
        f.Field("btnR", &UIGarage::btnR);
        f.Field("btnUpgr", &UIGarage::btnUpgr);
        f.Field("btnB", &UIGarage::btnB);
        f.Field("btnRepair", &UIGarage::btnRepair);
        f.Field("repairPrice", &UIGarage::repairPrice);
        f.Field("playerMoneyLabel", &UIGarage::playerMoneyLabel);
        f.Field("panelMain", &UIGarage::panelMain);
        f.Field("panelUpgr", &UIGarage::panelUpgr);
        f.Field("panelNoM", &UIGarage::panelNoM);
        f.Field("btnNomB", &UIGarage::btnNomB);
        f.Field("btnNoMAds", &UIGarage::btnNoMAds);
        f.Field("repairSound", &UIGarage::repairSound);
        // UIGarage::OnStart refills carList and cCar, so loaded values last until then. cameraGO
        // keeps its loaded value if there is no main camera.
        f.Field("carList", &UIGarage::carList);
        f.Field("cCar", &UIGarage::cCar);
        f.Field("cameraGO", &UIGarage::cameraGO);
        // Runs the same step as the arrow buttons, without their click sound.
        f.Operation("BtnLR", [](UIGarage& g, const Json& a) {
            g.BtnLR(IntArgument("UIGarage.BtnLR", a));
            return Json();
        });
        // The argument is ignored. The call redraws the bars and the repair button from saved
        // state, so it can follow a change to that state.
        f.Operation("CheckCar", [](UIGarage& g, const Json&) {
            g.CheckCar();
            return Json();
        });
    });
    // The tab and truck to show, cU and cCar, are not in this table: UIGarage sets them as statics
    // before it opens the panel.
    eng::RegisterComponent<UIGarageUpgrades>("UIGarageUpgrades", [](TypeBuilder<UIGarageUpgrades>& f) {
        f.Field("btnL", &UIGarageUpgrades::btnL);
        f.Field("btnR", &UIGarageUpgrades::btnR);
        f.Field("btnU1", &UIGarageUpgrades::btnU1);
        f.Field("btnU2", &UIGarageUpgrades::btnU2);
        f.Field("btnU3", &UIGarageUpgrades::btnU3);
        f.Field("btnU1Descr", &UIGarageUpgrades::btnU1Descr);
        f.Field("btnU2Descr", &UIGarageUpgrades::btnU2Descr);
        f.Field("btnU3Descr", &UIGarageUpgrades::btnU3Descr);
        f.Field("btnU1Price", &UIGarageUpgrades::btnU1Price);
        f.Field("btnU2Price", &UIGarageUpgrades::btnU2Price);
        f.Field("btnU3Price", &UIGarageUpgrades::btnU3Price);
        f.Field("normalColor", &UIGarageUpgrades::normalColor);
        f.Field("selectedColor", &UIGarageUpgrades::selectedColor);
        f.Field("imageList", &UIGarageUpgrades::imageList);
        f.Field("sliderImageList", &UIGarageUpgrades::sliderImageList);
        f.Field("textList", &UIGarageUpgrades::textList);
        f.Field("playerMoneyLabel", &UIGarageUpgrades::playerMoneyLabel);
        f.Field("panelColor", &UIGarageUpgrades::panelColor);
    });
    eng::RegisterComponent<CarPaint>("CarPaint", [](TypeBuilder<CarPaint>& f) {
        f.Field("cCar", &CarPaint::cCar);
        f.Field("cMatList", &CarPaint::cMatList);
        // The argument is a palette index, not a colour. SetColor repaints the truck without
        // storing the choice itself.
        f.Operation("SetColor", [](CarPaint& p, const Json& a) {
            p.SetColor(IntArgument("CarPaint.SetColor", a));
            return Json();
        });
    });
    eng::RegisterComponent<UIGarageColors>("UIGarageColors", [](TypeBuilder<UIGarageColors>& f) {
        f.Field("btnColorList", &UIGarageColors::btnColorList);
        f.Field("btnUColor", &UIGarageColors::btnUColor);
        f.Field("btnUColorPrice", &UIGarageColors::btnUColorPrice);
        f.Field("playerMoneyLabel", &UIGarageColors::playerMoneyLabel);
        f.Field("buyA", &UIGarageColors::buyA);
        f.Field("init", &UIGarageColors::init);
        f.Field("ccar", &UIGarageColors::ccar);
        f.Field("ccolor", &UIGarageColors::ccolor);
        f.Field("ccarColorScript", &UIGarageColors::ccarColorScript);
    });
}
