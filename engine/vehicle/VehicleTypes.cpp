/*
 * Publishes the tunables of VehicleController and VehicleSound to the type registry, so that
 * authored data can set them. Each entry pairs a text key with a member pointer, which makes the
 * key part of the data format: data written with an old key no longer matches once the key is
 * renamed here.
 */
#include "engine/vehicle/VehicleTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSound.h"

namespace eng {

// Stands ahead of the registration because C++ wants an explicit specialisation declared before
// the first use that would instantiate the template. A new enumerator needs its own row to have a
// text name.
template <>
struct EnumNames<VehicleInputSource> {
    static constexpr std::pair<const char*, VehicleInputSource> values[] = {
        {"Shared", VehicleInputSource::Shared},
        {"None", VehicleInputSource::None},
        {"Direct", VehicleInputSource::Direct},
    };
};

void RegisterVehicleTypes() {
    using V = VehicleController;
    RegisterComponent<V>("VehicleController", [](TypeBuilder<V>& f) {
        f.Field("inputSource", &V::inputSource);
        f.Field("engineTorque", &V::engineTorque);
        f.Field("maxEngineRPM", &V::maxEngineRPM);
        f.Field("minEngineRPM", &V::minEngineRPM);
        f.Field("gearRatios", &V::gearRatios);
        f.Field("reverseGearRatio", &V::reverseGearRatio);
        f.Field("finalDriveRatio", &V::finalDriveRatio);
        f.Field("maxSpeed", &V::maxSpeed);
        f.Field("maxReverseSpeed", &V::maxReverseSpeed);
        f.Field("lowSpeedSteerAngle", &V::lowSpeedSteerAngle);
        f.Field("highSpeedSteerAngle", &V::highSpeedSteerAngle);
        f.Field("highSpeedSteerAngleAtSpeed", &V::highSpeedSteerAngleAtSpeed);
        f.Field("brakeTorque", &V::brakeTorque);
        f.Field("handbrakeTorque", &V::handbrakeTorque);
        f.Field("handbrakeGrip", &V::handbrakeGrip);
        f.Field("tyreFriction", &V::tyreFriction);
        f.Field("suspensionRestLength", &V::suspensionRestLength);
        f.Field("suspensionTravel", &V::suspensionTravel);
        f.Field("suspensionStiffness", &V::suspensionStiffness);
        f.Field("suspensionDamping", &V::suspensionDamping);
        f.Field("antiRollStiffness", &V::antiRollStiffness);
        f.Field("centerOfMassShift", &V::centerOfMassShift);
        f.Field("airResistance", &V::airResistance);
        f.Field("minimumCollisionForce", &V::minimumCollisionForce);
        // A list of records, each with the fields named in VehicleWheel::Describe.
        f.Field("wheels", &V::wheels);
    });
    RegisterComponent<VehicleSound>("VehicleSound", [](TypeBuilder<VehicleSound>& f) {
        // Handed to the source in OnEnable, so a new clip waits for the next enable; the pitch and
        // volume limits are read on every update.
        f.Field("engineClip", &VehicleSound::engineClip);
        f.Field("idlePitch", &VehicleSound::idlePitch);
        f.Field("maxPitch", &VehicleSound::maxPitch);
        f.Field("idleVolume", &VehicleSound::idleVolume);
        f.Field("fullVolume", &VehicleSound::fullVolume);
        f.Field("crashClip", &VehicleSound::crashClip);
        // With 3 and 20, a hit at 11.5 is halfway, so the thud plays at 0.5 * 0.8 + 0.2 = 0.6.
        f.Field("crashMinSpeed", &VehicleSound::crashMinSpeed);
        f.Field("crashFullSpeed", &VehicleSound::crashFullSpeed);
    });
}

}  // namespace eng
