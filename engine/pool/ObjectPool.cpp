/*
 * Hands out copies of templates and takes them back, tracking them by keys made from their
 * handles. waiting_ holds a shelf of idle copies for each template, and copies_ records which
 * template a copy came from and whether it is idle. Spawn takes from the shelf before it makes a
 * new copy, and Despawn uses the record to find the shelf again. Objects can be destroyed behind
 * the pool's back, so shelves are checked on use and dead records are pruned as the map grows.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>

namespace eng {

namespace {
// Handle ids are never reused with the same generation, so they key objects safely
// even after the object is gone.
uint64_t KeyOf(const Handled* h) {
    const HandleId id = h->handleId();
    // Generation 2 with index 5 gives 0x0000000200000005; PruneDeadCopies splits the key the same
    // way.
    return (uint64_t(id.generation) << 32) | id.index;
}
}  // namespace

// Only copies that were never handed out are discarded; other waiting ones are left to the world,
// which must outlive the pool.
ObjectPool::~ObjectPool() {
    for (auto& [key, shelf] : waiting_)
        for (auto& r : shelf)
            if (Object* o = r.get(); o && o->isPrototype()) world_.DiscardPrototype(o);
}

Object* ObjectPool::Spawn(const Object* tmpl, const Vec3& position, const Quat& rotation) {
    if (!tmpl) {
        LogError("pool: cannot spawn a null template");
        return nullptr;
    }
    const uint64_t tmplKey = KeyOf(tmpl);
    auto& shelf = waiting_[tmplKey];
    // Takes from the back, so the copy returned last goes out first; dead or dying entries are
    // dropped on the way.
    while (!shelf.empty()) {
        Object* o = shelf.back().get();
        shelf.pop_back();
        if (!o || o->destroyPending()) continue;
        copies_[KeyOf(o)].waiting = false;
        if (o->isPrototype()) {  // made ahead: its first hand-out
            world_.AdoptCopy(o, position, rotation);
            if (!o->activeSelf()) o->SetActive(true);
            return o;
        }
        // The parent is cleared before the pose is set, and the copy is activated last, so its
        // enable step already sees the new place.
        o->transform().SetParent(nullptr, false);
        o->transform().SetPositionAndRotation(position, rotation);
        o->SetActive(true);
        return o;
    }
    Object* o = world_.Instantiate(tmpl, position, rotation);
    if (!o->activeSelf()) o->SetActive(true);
    if (copies_.size() >= pruneAt_) PruneDeadCopies();
    copies_[KeyOf(o)] = Copy{tmplKey, false};
    return o;
}

Object* ObjectPool::Spawn(const std::string& templateName, const Vec3& position, const Quat& rotation) {
    const Object* tmpl = world_.LoadResource(templateName);
    return tmpl ? Spawn(tmpl, position, rotation) : nullptr;
}

void ObjectPool::Despawn(Object* copy) {
    if (!copy) return;
    auto it = copies_.find(KeyOf(copy));
    if (it == copies_.end()) {
        world_.Destroy(copy);
        return;
    }
    if (it->second.waiting) return;
    // Marked before SetActive, so a repeated Despawn made while the copy is being deactivated
    // returns early.
    it->second.waiting = true;
    copy->SetActive(false);
    waiting_[it->second.templateKey].emplace_back(copy);
}

void ObjectPool::Prewarm(const Object* tmpl, size_t count) {
    if (!tmpl) return;
    const uint64_t tmplKey = KeyOf(tmpl);
    // Tops up rather than adds: with 4 waiting and a count of 10 it makes 6, and with 10 or more
    // waiting it makes none.
    for (size_t n = waitingCount(tmpl); n < count; ++n) {
        Object* o = world_.InstantiateDetached(tmpl);
        if (!o) return;
        if (copies_.size() >= pruneAt_) PruneDeadCopies();
        copies_[KeyOf(o)] = Copy{tmplKey, true};
        waiting_[tmplKey].emplace_back(o);
    }
}

size_t ObjectPool::waitingCount(const Object* tmpl) const {
    if (!tmpl) return 0;
    auto it = waiting_.find(KeyOf(tmpl));
    if (it == waiting_.end()) return 0;
    size_t n = 0;
    for (auto& r : it->second)
        if (Object* o = r.get(); o && !o->destroyPending()) ++n;
    return n;
}

void ObjectPool::PruneDeadCopies() {
    // Keys only: the slot of a dead copy reads as empty through a handle with its id.
    std::erase_if(copies_, [](const auto& entry) {
        const HandleId id{static_cast<uint32_t>(entry.first), static_cast<uint32_t>(entry.first >> 32)};
        return HandleTable::Get().Lookup(id) == nullptr;
    });
    for (auto& [key, shelf] : waiting_) std::erase_if(shelf, [](const Ref<Object>& r) { return !r; });
    // The threshold doubles with the survivors, so full scans stay rare: 100 left means the next
    // prune comes at 200 records, and 20 left means at 64.
    pruneAt_ = std::max<size_t>(64, copies_.size() * 2);
}

}  // namespace eng
