/*
 * Describes the two cargo components to the engine's type registry, so that their fields and
 * operations can be reached by name.
 */
#include "game/missions/CargoTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "game/missions/Cargo.h"
#include "game/missions/CargoVariant.h"

void RegisterCargoTypes() {
    using eng::Json;
    using eng::TypeBuilder;
    eng::RegisterComponent<Cargo>("Cargo", [](TypeBuilder<Cargo>& f) {
        f.Field("cpTransform", &Cargo::cpTransform);
        f.Field("rigid", &Cargo::rigid);
        f.Field("velocityYReduce", &Cargo::velocityYReduce);
        f.Operation("CheckCargo", [](Cargo& c, const Json&) {
            c.CheckCargo();
            return Json();
        });
    });
    eng::RegisterComponent<CargoVariant>("CargoVariant", [](TypeBuilder<CargoVariant>& f) {
        f.Field("cargoList", &CargoVariant::cargoList);
        // Each call picks afresh, so the shown model may change; the lambda wraps the returned
        // index in Json.
        f.Operation("SetMarker", [](CargoVariant& v, const Json&) { return Json(v.SetMarker()); });
    });
}
