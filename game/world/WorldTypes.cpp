#include "game/world/WorldTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/world/SpawnManager.h"

#include <string>

namespace {

using eng::Json;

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
    eng::RegisterComponent<SpawnManager>("SpawnManager", [](eng::TypeBuilder<SpawnManager>& f) {
        f.Field("spawnPrefabs", &SpawnManager::spawnPrefabs);
    });

    auto& reg = eng::TypeRegistry::Get();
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
        const Json& path = args.is_array() && args.size() == 1 ? args[0] : args;
        const auto p = Read<std::string>(op, path, "object path");
        eng::World* world = eng::World::Current();
        eng::Object* o = world ? world->Find(p, true) : nullptr;
        if (!o) throw eng::FieldError(std::string(op) + ": no object at the path \"" + p + "\"");
        SpawnManager::Despawn(o);
        return Json();
    });
}
