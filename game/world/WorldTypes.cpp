/*
 * Tells the type registry about the traffic and world components by name, with their fields and
 * operations, so that callers can reach them through JSON. RegisterGameWorldTypes is the entry
 * point: it registers the traffic types, the ambience types and SpawnManager, then adds static
 * operations that need no component instance. Those that take arguments check them and throw
 * eng::FieldError on bad ones. Results go back as JSON, with a spawned object named by its path.
 */
#include "game/world/WorldTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/paths/WaypointCircuit.h"
#include "engine/render/MeshRenderer.h"
#include "game/missions/MyGameManager.h"
#include "game/world/AmbienceTypes.h"
#include "game/world/CarAI.h"
#include "game/world/CarHum.h"
#include "game/world/TrafficPaint.h"
#include "game/world/DayNightCycle.h"
#include "game/world/SpawnManager.h"
#include "game/world/TrafficCarActivator.h"
#include "game/world/TrafficSlot.h"
#include "game/world/TrafficSpawnPoint.h"
#include "game/world/TrafficSpawnSeeder.h"

#include <string>

namespace {

using eng::Json;

// Exposes a member function that takes and returns nothing: the JSON argument is ignored and the
// answer is null. T is deduced from both the builder and the pointer, so fn has to be declared in
// T itself; one inherited from a base class does not compile.
template <class T>
void Action(eng::TypeBuilder<T>& f, const std::string& name, void (T::*fn)()) {
    // fn is captured by value because the operation may be called after this function has
    // returned.
    f.Operation(name, [fn](T& c, const Json&) {
        (c.*fn)();
        return Json();
    });
}

void RegisterTraffic() {
    eng::RegisterComponent<CarAI>("CarAI", [](eng::TypeBuilder<CarAI>& f) {
        f.Field("wp", &CarAI::wp);
        f.Field("target", &CarAI::target);
        f.Field("cWP", &CarAI::cWP);
        f.Field("wpCount", &CarAI::wpCount);
        f.Field("rotationSpeed", &CarAI::rotationSpeed);
        f.Field("moveSpeed", &CarAI::moveSpeed);
        f.Field("wheelRotationSpeed", &CarAI::wheelRotationSpeed);
        f.Field("maxDistance", &CarAI::maxDistance);
        f.Field("moveForwardAI", &CarAI::moveForwardAI);
        f.Field("startStopAI", &CarAI::startStopAI);
        f.Field("waypointCircuit", &CarAI::waypointCircuit);
        f.Field("carSpawnerScript", &CarAI::carSpawnerScript);
        f.Field("cWheels", &CarAI::cWheels);
        f.Field("r", &CarAI::r);
        f.Field("_speed", &CarAI::_speed);
        f.Field("lightsGo", &CarAI::lightsGo);
        f.Field("garageAi", &CarAI::garageAi);
        f.Field("aSource", &CarAI::aSource);
        f.Field("horn", &CarAI::horn);
        Action(f, "Start1", &CarAI::Start1);
        Action(f, "SetLights", &CarAI::SetLights);
        Action(f, "CheckF", &CarAI::CheckF);
        Action(f, "FixRotation", &CarAI::FixRotation);
        Action(f, "Horn", &CarAI::Horn);
    });
    eng::RegisterComponent<TrafficPaint>("TrafficPaint", [](eng::TypeBuilder<TrafficPaint>& f) {
        f.Field("palette", &TrafficPaint::palette);
        f.Field("renderers", &TrafficPaint::renderers);
    });
    eng::RegisterComponent<CarHum>("CarHum", [](eng::TypeBuilder<CarHum>& f) {
        f.Field("range", &CarHum::range);
        f.Field("volume", &CarHum::volume);
        f.Field("idlePitch", &CarHum::idlePitch);
        f.Field("fullPitch", &CarHum::fullPitch);
    });
    // No builder: the seeder has no fields or operations to expose.
    eng::RegisterComponent<TrafficSpawnSeeder>("TrafficSpawnSeeder");
    eng::RegisterComponent<TrafficSpawnPoint>("TrafficSpawnPoint", [](eng::TypeBuilder<TrafficSpawnPoint>& f) {
        f.Field("playerTransform", &TrafficSpawnPoint::playerTransform);
        f.Field("carAI", &TrafficSpawnPoint::carAI);
        f.Field("activeAI", &TrafficSpawnPoint::activeAI);
        // OnStart replaces both distances with MyGameManager's, so values set before it do not
        // last.
        f.Field("carAISpawnDistance", &TrafficSpawnPoint::carAISpawnDistance);
        f.Field("carAIDepawnDistance", &TrafficSpawnPoint::carAIDepawnDistance);
        f.Field("d", &TrafficSpawnPoint::d);
        // CheckAI first cancels its pending timer, so a call from outside replaces the next check
        // instead of adding a second one.
        Action(f, "CheckAI", &TrafficSpawnPoint::CheckAI);
    });
    eng::RegisterComponent<TrafficCarActivator>("TrafficCarActivator", [](eng::TypeBuilder<TrafficCarActivator>& f) {
        f.Field("carAI", &TrafficCarActivator::carAI);
        // StartUp overwrites both distances each time the activator is enabled.
        f.Field("carAISpawnDistance", &TrafficCarActivator::carAISpawnDistance);
        f.Field("carAIDespawnDistance", &TrafficCarActivator::carAIDespawnDistance);
        f.Field("playerTransform", &TrafficCarActivator::playerTransform);
        f.Field("init", &TrafficCarActivator::init);
        Action(f, "CheckAI", &TrafficCarActivator::CheckAI);
    });
    eng::RegisterComponent<TrafficSlot>("TrafficSlot", [](eng::TypeBuilder<TrafficSlot>& f) {
        f.Field("activeAI", &TrafficSlot::activeAI);
        f.Field("carAITransform", &TrafficSlot::carAITransform);
        f.Field("carAISpawnDistance", &TrafficSlot::carAISpawnDistance);
        f.Field("playerTransform", &TrafficSlot::playerTransform);
        f.Field("cObj", &TrafficSlot::cObj);
        // An outside call changes something only if the camera has crossed the slot's limit since
        // the last check; the repeating timer goes on.
        Action(f, "CheckAI", &TrafficSlot::CheckAI);
    });
}

// Decodes one argument and puts the operation and argument name in front of a decoding error, as
// in "CarAI.Spawn: waypoint index: ...". Other exceptions pass unchanged.
template <class V>
V Read(const char* op, const Json& j, const char* what) {
    V v;
    try {
        eng::FieldCodec<V>::Read(v, j, nullptr);
    } catch (const eng::FieldError& e) {
        throw eng::FieldError(std::string(op) + ": " + what + ": " + e.what());
    }
    return v;
}

}  // namespace

void RegisterGameWorldTypes() {
    RegisterTraffic();
    RegisterGameAmbienceTypes();
    eng::RegisterComponent<SpawnManager>("SpawnManager", [](eng::TypeBuilder<SpawnManager>& f) {
        f.Field("spawnPrefabs", &SpawnManager::spawnPrefabs);
    });

    auto& reg = eng::TypeRegistry::Get();
    // Answers with the copy's path, or null when no listed template has that name or no
    // SpawnManager is registered.
    reg.AddStaticOperation("SpawnManager.Spawn", [](const Json& args) {
        constexpr const char* op = "SpawnManager.Spawn";
        if (!args.is_array() || args.size() < 2 || args.size() > 3)
            throw eng::FieldError(std::string(op) + " takes a template name, a position and an optional rotation, got " +
                                  args.dump());
        const auto name = Read<std::string>(op, args[0], "template name");
        const auto position = Read<eng::Vec3>(op, args[1], "position");
        const auto rotation = args.size() == 3 ? Read<eng::Quat>(op, args[2], "rotation") : eng::math::Identity();
        eng::Object* copy = SpawnManager::Spawn(name, position, rotation);
        return copy ? Json(copy->Path()) : Json();
    });
    reg.AddStaticOperation("SpawnManager.Despawn", [](const Json& args) {
        constexpr const char* op = "SpawnManager.Despawn";
        // Takes the path bare or as the single item of an array; an array of another length goes
        // to Read whole.
        const Json& path = args.is_array() && args.size() == 1 ? args[0] : args;
        const auto p = Read<std::string>(op, path, "object path");
        eng::World* world = eng::World::Current();
        eng::Object* o = world ? world->Find(p, true) : nullptr;
        // SpawnManager::Despawn ignores null quietly, so a wrong path has to be reported here.
        if (!o) throw eng::FieldError(std::string(op) + ": no object at the path \"" + p + "\"");
        SpawnManager::Despawn(o);
        return Json();
    });
    reg.AddStaticOperation("CarAI.SetAllLights", [](const Json& args) {
        const Json& on = args.is_array() && args.size() == 1 ? args[0] : args;
        // true or [true] sets the flag, while null or [] leaves it as it is. SetAllLights runs
        // either way if there is a world, and the answer is the flag.
        if (on.is_boolean())
            DayNightCycle::lights = on.get<bool>();
        else if (!on.is_null() && !(on.is_array() && on.empty()))
            throw eng::FieldError("CarAI.SetAllLights takes nothing or one bool, got " + args.dump());
        if (eng::World* world = eng::World::Current()) CarAI::SetAllLights(*world);
        return Json(DayNightCycle::lights);
    });
    reg.AddStaticOperation("CarAI.activeCount", [](const Json&) {
        eng::World* world = eng::World::Current();
        return Json(world ? static_cast<int32_t>(world->FindObjectsOfType<CarAI>().size()) : 0);
    });
    // Places a chosen car at a chosen waypoint, much as TrafficSpawnPoint::Place does with a
    // random template. It makes no spot or view check, so the car can appear in full view or where
    // another stands. The arguments are all checked before anything is spawned.
    reg.AddStaticOperation("CarAI.Spawn", [](const Json& args) {
        constexpr const char* op = "CarAI.Spawn";
        if (!args.is_array() || args.size() < 4 || args.size() > 5)
            throw eng::FieldError(std::string(op) + " takes a template index, a loop, a waypoint index, a name and " +
                                  "an optional direction (true: forward), got " + args.dump());
        const auto index = Read<int32_t>(op, args[0], "template index");
        const auto loopPath = Read<std::string>(op, args[1], "loop");
        const auto waypoint = Read<int32_t>(op, args[2], "waypoint index");
        const auto name = Read<std::string>(op, args[3], "name");
        const bool forward = args.size() == 5 ? Read<bool>(op, args[4], "direction") : true;
        const auto& prefabs = MyGameManager::Current().carAIPrefabs;
        // With 5 templates, 0 to 4 pass; a listed but empty reference is refused too.
        if (index < 0 || index >= static_cast<int32_t>(prefabs.size()) || !prefabs[static_cast<size_t>(index)])
            throw eng::FieldError(std::string(op) + ": no traffic template " + std::to_string(index));
        eng::World* world = eng::World::Current();
        eng::Object* loop = world ? world->Find(loopPath, true) : nullptr;
        if (!loop || !loop->GetComponent<eng::WaypointCircuit>())
            throw eng::FieldError(std::string(op) + ": no waypoint loop at \"" + loopPath + "\"");
        // A loop of 12 children takes 0 to 11.
        if (waypoint < 0 || waypoint >= static_cast<int32_t>(loop->children().size()))
            throw eng::FieldError(std::string(op) + ": the loop has no waypoint " + std::to_string(waypoint));
        const eng::Transform& at = loop->children()[static_cast<size_t>(waypoint)]->transform();
        eng::Object* car = SpawnManager::Spawn(prefabs[static_cast<size_t>(index)].get(),
                                               at.position() + eng::math::kUp * TrafficSpawnPoint::kSpawnHeight, at.rotation());
        CarAI* ai = car ? car->GetComponent<CarAI>() : nullptr;
        if (!ai) throw eng::FieldError(std::string(op) + ": the template has no CarAI");
        // Named before Path() is read, so the answer holds the new name.
        car->SetName(name);
        ai->wp = loop;
        ai->cWP = waypoint;
        ai->moveForwardAI = forward;
        // A pooled car may still carry the spawn point of an earlier trip, and TrafficCarActivator
        // would wake that point when this car is taken back.
        ai->carSpawnerScript = nullptr;
        // Comes last, once the loop, index and direction are set, as in TrafficSpawnPoint::Place.
        ai->Start1();
        return Json(car->Path());
    });
}
