/*
 * Static calls look up the registered instance and pass the work to its pool, which is made at
 * first use. Without an instance both Spawn overloads log an error and return null, Prewarm does
 * nothing, and Despawn destroys the object instead.
 */
#include "game/world/SpawnManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"

// Defined here, where ObjectPool is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
SpawnManager::SpawnManager() = default;
SpawnManager::~SpawnManager() = default;

void SpawnManager::OnCreate() { mySpawnManager = this; }

SpawnManager* SpawnManager::Registered(const std::string& what) {
    SpawnManager* m = mySpawnManager.get();
    if (!m) eng::LogError("SpawnManager: no SpawnManager in this scene, cannot " + what);
    return m;
}

eng::ObjectPool& SpawnManager::pool() {
    // Made on first use: a copied SpawnManager gets its own, empty pool.
    if (!pool_) pool_ = std::make_unique<eng::ObjectPool>(world());
    return *pool_;
}

eng::Object* SpawnManager::Spawn(const eng::Object* a, const eng::Vec3& p, const eng::Quat& r) {
    SpawnManager* m = Registered("spawn");
    return m ? m->pool().Spawn(a, p, r) : nullptr;
}

eng::Object* SpawnManager::Spawn(const std::string& a, const eng::Vec3& p, const eng::Quat& r) {
    SpawnManager* m = Registered("spawn \"" + a + "\"");
    if (!m) return nullptr;
    // Empty entries are skipped; an unknown name returns null without a log line.
    for (const auto& prefab : m->spawnPrefabs)
        if (const eng::Object* t = prefab.get(); t && t->name() == a) return m->pool().Spawn(t, p, r);
    return nullptr;
}

void SpawnManager::Prewarm(const eng::Object* a, size_t count) {
    if (SpawnManager* m = mySpawnManager.get()) m->pool().Prewarm(a, count);
}

void SpawnManager::Despawn(eng::Object* a) {
    if (!a) return;
    if (SpawnManager* m = mySpawnManager.get())
        m->pool().Despawn(a);
    else
        a->world().Destroy(a);  // the pool that made it went with its scene
}
