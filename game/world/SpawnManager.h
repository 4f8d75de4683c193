#pragma once
// The scene's object pool behind a static facade: traffic cars, destination markers and
// hit effects are spawned and handed back through here, by template or by the name of a
// template listed in `spawnPrefabs`. The scene's instance registers itself when created;
// every operation goes to the registered one.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class ObjectPool;
}

class SpawnManager : public eng::Component {
public:
    static inline eng::Ref<SpawnManager> mySpawnManager;

    std::vector<eng::Ref<eng::Object>> spawnPrefabs;  // templates that can be spawned by name

    SpawnManager();
    ~SpawnManager() override;

    // A pooled copy of `a` at `p` with `r`, active and without a parent; null without a
    // registered SpawnManager or template.
    static eng::Object* Spawn(const eng::Object* a, const eng::Vec3& p, const eng::Quat& r = eng::math::Identity());
    // The first of `spawnPrefabs` whose name is exactly `a`; null if none is.
    static eng::Object* Spawn(const std::string& a, const eng::Vec3& p, const eng::Quat& r = eng::math::Identity());
    // Back to the pool at once.
    static void Despawn(eng::Object* a);
    // Copies of `a` made now, so that `count` spawned at once later cost no allocation;
    // nothing without a registered SpawnManager.
    static void Prewarm(const eng::Object* a, size_t count);

    void OnCreate() override;

private:
    static SpawnManager* Registered(const std::string& what);
    eng::ObjectPool& pool();

    std::unique_ptr<eng::ObjectPool> pool_;
};
