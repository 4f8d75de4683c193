#include "game/truck/TruckTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/SteeringWheel.h"
#include "game/truck/DriveInput.h"
#include "game/truck/HoldInput.h"
#include "game/truck/MobileControlsBinder.h"
#include "game/truck/SteeringWheelMirror.h"

void RegisterGameTruckTypes() {
    using eng::RegisterComponent;
    using eng::TypeBuilder;
    RegisterComponent<HoldInput>("HoldInput", [](TypeBuilder<HoldInput>& f) {
        f.Field("input", &HoldInput::input);
        f.Field("sensitivity", &HoldInput::sensitivity);
        f.Field("pressing", &HoldInput::pressing);
        f.Field("lrBtn", &HoldInput::lrBtn);
    });
    RegisterComponent<MobileControlsBinder>("MobileControlsBinder", [](TypeBuilder<MobileControlsBinder>& f) {
        f.Field("gasButton", &MobileControlsBinder::gasButton);
        f.Field("brakeButton", &MobileControlsBinder::brakeButton);
        f.Field("leftButton", &MobileControlsBinder::leftButton);
        f.Field("rightButton", &MobileControlsBinder::rightButton);
        f.Field("steeringWheel", &MobileControlsBinder::steeringWheel);
        f.Field("handbrakeButton", &MobileControlsBinder::handbrakeButton);
        f.Field("touchPad", &MobileControlsBinder::touchPad);
    });
    RegisterComponent<DriveInput>("DriveInput", [](TypeBuilder<DriveInput>& f) {
        f.Field("w", &DriveInput::w);
        f.Field("s", &DriveInput::s);
        f.Field("a", &DriveInput::a);
        f.Field("d", &DriveInput::d);
        f.Field("steeringWheel", &DriveInput::steeringWheel);
        f.Field("stop", &DriveInput::stop);
        f.Field("carController", &DriveInput::carController);
        f.Operation("x", [](DriveInput&, const eng::Json&) { return eng::Json(DriveInput::x); });
        f.Operation("y", [](DriveInput&, const eng::Json&) { return eng::Json(DriveInput::y); });
        f.Operation("h", [](DriveInput&, const eng::Json&) { return eng::Json(DriveInput::h); });
    });
    RegisterComponent<SteeringWheelMirror>("SteeringWheelMirror", [](TypeBuilder<SteeringWheelMirror>& f) {
        f.Field("wheelTransform", &SteeringWheelMirror::wheelTransform);
    });
}
