/*
 * Ties the truck, upgrade, camera and control components to the string names that content files
 * and scenarios use. RegisterGameTruckTypes is the way in: it calls the grouped functions in turn,
 * and each type is described by a lambda that receives its builder. There, members are listed by
 * pointer as fields, and methods are wrapped as operations that take JSON and return JSON.
 * Arguments are checked in the wrappers, so the components' own methods receive plain C++ values.
 * The compiler can't see a mismatch between a name here and one in a content file.
 */
#include "game/truck/TruckTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleTypes.h"
#include "game/missions/CargoTypes.h"
#include "game/truck/BalanceTable.h"
#include "game/truck/CabSteeringWheel.h"
#include "game/truck/CameraModeSwitch.h"
#include "game/truck/CameraOrbit.h"
#include "engine/render/Camera.h"
#include "game/truck/ChaseCamera.h"
#include "game/truck/FreeOrbitCamera.h"
#include "game/truck/CarUpgrades.h"
#include "game/truck/DriveInput.h"
#include "game/truck/HoldInput.h"
#include "game/truck/MobileControlsBinder.h"
#include "game/truck/PlayerCar.h"
#include "game/truck/SteeringWheelMirror.h"

#include <string>

namespace {

using eng::Json;

// Accepts the number bare or as a one-element list, so 20 and [20] both give 20. An empty list, a
// longer one or a nested one such as [[20]] reaches the number test as an array and throws, with
// the operation's name and the received value in the message.
float FloatArgument(const std::string& op, const Json& args) {
    // Both arms are lvalues of the same type, so v refers into args and copies nothing.
    const Json& v = args.is_array() && args.size() == 1 ? args[0] : args;
    if (!v.is_number()) throw eng::FieldError(op + ": expected one number argument, got " + args.dump());
    return v.get<float>();
}

// Stricter than FloatArgument: the JSON value itself must be an integer, so [1] passes while [1.0]
// throws instead of being truncated.
int32_t IntArgument(const std::string& op, const Json& args) {
    const Json& v = args.is_array() && args.size() == 1 ? args[0] : args;
    if (!v.is_number_integer()) throw eng::FieldError(op + ": expected one int argument, got " + args.dump());
    return v.get<int32_t>();
}

// Wraps a method that takes and returns nothing; arguments passed to such an operation are
// ignored. T is deduced from both the builder and the method pointer, so the method has to be
// declared in T itself: a pointer to an inherited one has the base class's type and won't compile
// here.
template <class T>
void Action(eng::TypeBuilder<T>& f, const std::string& name, void (T::*fn)()) {
    // The method pointer is captured by value, so the operation doesn't depend on this call's
    // stack.
    f.Operation(name, [fn](T& c, const Json&) {
        (c.*fn)();
        // A default-constructed Json is null, the answer of an operation with no result.
        return Json();
    });
}

void RegisterPlayerCar() {
    using P = PlayerCar;
    eng::RegisterComponent<P>("PlayerCar", [](eng::TypeBuilder<P>& f) {
        // The string is the key that content files use and is independent of the member's name.
        // Renaming a member only needs the pointer changed; changing the string also means
        // changing the files that use it.
        f.Field("carHp", &P::carHp);
        f.Field("cCarHp", &P::cCarHp);
        f.Field("damageFactor", &P::damageFactor);
        f.Field("carFuel", &P::carFuel);
        f.Field("cCarFuel", &P::cCarFuel);
        f.Field("accelerationAngle", &P::accelerationAngle);
        f.Field("velocityYReduce", &P::velocityYReduce);
        f.Field("rulCamPosition", &P::rulCamPosition);
        f.Field("bumperCamera", &P::bumperCamera);
        f.Field("carUiTransform", &P::carUiTransform);
        f.Field("frontLights", &P::frontLights);
        f.Field("backLights", &P::backLights);
        f.Field("stopLights", &P::stopLights);
        f.Field("smokeObject", &P::smokeObject);
        f.Field("manModel", &P::manModel);
        f.Field("bagageModel", &P::bagageModel);
        // Numbers, flags, references and this list go through the same call, because Field gets
        // the type from the member pointer. Changing a member's type therefore changes what
        // content must supply, with no edit here.
        f.Field("cargoList", &P::cargoList);
        f.Field("cargoSpawnPoint", &P::cargoSpawnPoint);
        f.Field("cargoCP", &P::cargoCP);
        f.Field("cargoScale", &P::cargoScale);
        f.Field("cargoDamage", &P::cargoDamage);
        f.Field("getDamage", &P::getDamage);
        f.Field("mDamade", &P::mDamade);
        f.Field("showLights", &P::showLights);
        f.Field("setBackLights", &P::setBackLights);
        f.Field("setStopLights", &P::setStopLights);
        f.Field("setSmoke", &P::setSmoke);
        f.Field("rigid", &P::rigid);
        f.Field("carUpgrades", &P::carUpgrades);
        f.Operation("SetCarDamage", [](P& p, const Json& a) {
            p.SetCarDamage(FloatArgument("PlayerCar.SetCarDamage", a));
            return Json();
        });
        // The cargo kind goes through IntArgument, so [0] selects the timed load and [0.0] is an
        // error.
        f.Operation("ShowCargo", [](P& p, const Json& a) {
            p.ShowCargo(IntArgument("PlayerCar.ShowCargo", a));
            return Json();
        });
        Action(f, "HideCargo", &P::HideCargo);
        Action(f, "StopCar", &P::StopCar);
        Action(f, "SaveCar", &P::SaveCar);
        Action(f, "AddSpeed", &P::AddSpeed);
        Action(f, "RepairCar", &P::RepairCar);
        Action(f, "ShowLights", &P::ShowLights);
        Action(f, "SetSmoke", &P::SetSmoke);
        // Looks the routine up by name, so the string has to stay the same as the name the stop
        // routine is started under.
        f.Operation("stopping", [](P& p, const Json&) { return Json(p.IsRoutineRunning("StopCar")); });
        // Reads the shared static controller and not the instance the operation is called on, and
        // gives 0 while there is no controller. The value is Speed() itself, without
        // kSpeedReadoutFactor, so it differs from a readout scaled by that factor: 60 here would
        // be 90 there.
        f.Operation("speed", [](P&, const Json&) {
            const eng::VehicleController* v = P::vehicleController.get();
            return Json(v ? v->Speed() : 0.0f);
        });
    });
}

void RegisterUpgrades() {
    using U = CarUpgrades;
    eng::RegisterComponent<U>("CarUpgrades", [](eng::TypeBuilder<U>& f) {
        f.Field("cCar", &U::cCar);
        f.Field("cabinList", &U::cabinList);
        f.Field("startT", &U::startT);
        f.Field("startS", &U::startS);
        f.Field("vehicleController", &U::vehicleController);
        f.Operation("SetHPStats", [](U& u, const Json& a) {
            u.SetHPStats(FloatArgument("CarUpgrades.SetHPStats", a));
            return Json();
        });
    });
    using B = BalanceTable;
    eng::RegisterComponent<B>("BalanceTable", [](eng::TypeBuilder<B>& f) {
        f.Field("wL1PlusAmmo", &B::wL1PlusAmmo);
        f.Field("wL2PlusDamage", &B::wL2PlusDamage);
        f.Field("spikesUpgrade", &B::spikesUpgrade);
        f.Field("bumperUpgrade", &B::bumperUpgrade);
        f.Field("armorUpgrade", &B::armorUpgrade);
        f.Field("engineUpgrade", &B::engineUpgrade);
        f.Field("car1", &B::car1);
        f.Field("car2", &B::car2);
        f.Field("car3", &B::car3);
        f.Field("car4", &B::car4);
        f.Field("car5", &B::car5);
        // A number for which the table returns no record gives JSON null, not an error; an
        // argument that isn't an integer still throws. A found record is written out through its
        // own FieldCodec, so its field names are defined there and not in this list.
        f.Operation("GetCarBalance", [](B& b, const Json& a) {
            const B::CarBalance* c = b.GetCarBalance(IntArgument("BalanceTable.GetCarBalance", a));
            return c ? eng::FieldCodec<B::CarBalance>::Write(*c, nullptr) : Json();
        });
    });
}

// Of these four types only the mode switch offers an operation; the other three expose fields
// alone.
void RegisterCameraTypes() {
    using S = CameraModeSwitch;
    eng::RegisterComponent<S>("CameraModeSwitch", [](eng::TypeBuilder<S>& f) {
        f.Field("cState", &S::cState);
        f.Field("mainCameraTransform", &S::mainCameraTransform);
        f.Field("chaseCamera", &S::chaseCamera);
        f.Field("orbitCamera", &S::orbitCamera);
        f.Field("myTouchPad", &S::myTouchPad);
        f.Field("rulCameraTransform", &S::rulCameraTransform);
        f.Field("bumperCameraTransform", &S::bumperCameraTransform);
        Action(f, "ChangeState", &S::ChangeState);
    });
    using C = ChaseCamera;
    eng::RegisterComponent<C>("ChaseCamera", [](eng::TypeBuilder<C>& f) {
        f.Field("goTransform", &C::goTransform);
        f.Field("cameraTarget", &C::cameraTarget);
        f.Field("playerRigid", &C::playerRigid);
        f.Field("cam", &C::cam);
        f.Field("f", &C::f);
        f.Field("distance", &C::distance);
        f.Field("height", &C::height);
        f.Field("heightOffset", &C::heightOffset);
        f.Field("heightDamping", &C::heightDamping);
        f.Field("rotationDamping", &C::rotationDamping);
        f.Field("minimumFOV", &C::minimumFOV);
        f.Field("maximumFOV", &C::maximumFOV);
        f.Field("tiltAngle", &C::tiltAngle);
        f.Field("startRotate", &C::startRotate);
        f.Field("cRotation", &C::cRotation);
    });
    using F = FreeOrbitCamera;
    eng::RegisterComponent<F>("FreeOrbitCamera", [](eng::TypeBuilder<F>& f) {
        f.Field("target", &F::target);
        f.Field("distance", &F::distance);
        f.Field("xSpeed", &F::xSpeed);
        f.Field("ySpeed", &F::ySpeed);
        f.Field("yMinLimit", &F::yMinLimit);
        f.Field("yMaxLimit", &F::yMaxLimit);
        f.Field("x", &F::x);
        f.Field("y", &F::y);
    });
    using O = CameraOrbit;
    eng::RegisterComponent<O>("CameraOrbit", [](eng::TypeBuilder<O>& f) {
        f.Field("target", &O::target);
        f.Field("distance", &O::distance);
        f.Field("xSpeed", &O::xSpeed);
        f.Field("yMinLimit", &O::yMinLimit);
        f.Field("yMaxLimit", &O::yMaxLimit);
        f.Field("x", &O::x);
        f.Field("y", &O::y);
        f.Field("goTransform", &O::goTransform);
    });
}

}  // namespace

// Keeps no record of having run, so a second call would hand every type to the registry again. A
// new truck component has to be added here or in one of the grouped functions before content can
// name it.
void RegisterGameTruckTypes() {
    using eng::RegisterComponent;
    using eng::TypeBuilder;
    // The truck templates author their controller; cargo rides in their beds.
    eng::RegisterVehicleTypes();
    RegisterCargoTypes();
    RegisterPlayerCar();
    RegisterUpgrades();
    RegisterCameraTypes();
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
        // x, y and h are static members, so they are offered as operations that read the value at
        // the time of the call. The instance is ignored: whichever DriveInput is asked, the answer
        // is the same.
        f.Operation("x", [](DriveInput&, const eng::Json&) { return eng::Json(DriveInput::x); });
        f.Operation("y", [](DriveInput&, const eng::Json&) { return eng::Json(DriveInput::y); });
        f.Operation("h", [](DriveInput&, const eng::Json&) { return eng::Json(DriveInput::h); });
    });
    RegisterComponent<SteeringWheelMirror>("SteeringWheelMirror", [](TypeBuilder<SteeringWheelMirror>& f) {
        // goTransform is left out because OnStart fills it from the component's own object; only
        // the wheel to follow has to be authored.
        f.Field("wheelTransform", &SteeringWheelMirror::wheelTransform);
    });
    RegisterComponent<CabSteeringWheel>("CabSteeringWheel", [](TypeBuilder<CabSteeringWheel>& f) {
        f.Field("maxTurn", &CabSteeringWheel::maxTurn);
    });
}
