#pragma once
// Copies of templates kept for reuse. Spawning a template hands out a waiting copy, or
// makes a new one, placed at the given pose with no parent and active; despawning
// deactivates the copy and keeps it. A reused copy keeps its field values and runs its
// enable step again, not its creation step. Copies live in the scene like any object:
// a scene load destroys them, and the pool then makes new ones. Copies made ahead
// (Prewarm) wait detached and run nothing until first handed out, which then goes as for
// a new copy; the pool frees those still waiting when it goes.
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Object;
class World;

class ObjectPool {
public:
    explicit ObjectPool(World& world) : world_(world) {}
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Null (with an error logged) for a null template.
    Object* Spawn(const Object* tmpl, const Vec3& position, const Quat& rotation = math::Identity());
    // The template by resource name (World::LoadResource); null if it cannot be loaded.
    Object* Spawn(const std::string& templateName, const Vec3& position, const Quat& rotation = math::Identity());
    // Back to the pool at once. A copy that did not come from this pool is destroyed;
    // one already waiting is left alone.
    void Despawn(Object* copy);
    // Makes copies of `tmpl` ahead until `count` wait, so that spawning that many at once
    // later makes none (no allocation mid-game).
    void Prewarm(const Object* tmpl, size_t count);

    // Live copies of `tmpl` waiting to be handed out.
    size_t waitingCount(const Object* tmpl) const;

private:
    struct Copy {
        uint64_t templateKey;
        bool waiting;
    };
    void PruneDeadCopies();

    World& world_;
    std::unordered_map<uint64_t, std::vector<Ref<Object>>> waiting_;  // by template
    std::unordered_map<uint64_t, Copy> copies_;                       // every copy made, by copy
    size_t pruneAt_ = 64;
};

}  // namespace eng
