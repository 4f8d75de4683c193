/*
 * Runs the lifecycle of objects and components and drives them frame by frame. Objects start
 * either live, under roots_, or as detached prototypes that get no lifecycle calls until they are
 * placed and activated. Activation goes through OnCreate, TryEnable and the start queue; from
 * there Step calls components through per-pass lists. Callbacks may enable, disable, cancel or
 * destroy almost anything, so lists are walked by index, removed entries become null slots, and
 * routine frames are freed only when no routine is on the stack. Destruction requests wait in
 * queues for FlushDestroys, and timers live in a map ordered by due time whose nodes are reused.
 */
#include "engine/core/World.h"

#include "engine/core/FrameQueue.h"
#include "engine/core/ListRoom.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace eng {

World* World::current_ = nullptr;

World::World(uint64_t seed) : random_(seed) {
    // Worlds nest: the new one becomes current and remembers the one before it, which the
    // destructor puts back.
    previous_ = current_;
    current_ = this;
}

World::~World() {
    tearingDown_ = true;
    // Routine frames go while their owners still exist, since the locals in a frame may refer to
    // them. Timers go next, so neither outlives the objects.
    for (auto& r : routines_) r.h.destroy();
    routines_.clear();
    timers_.clear();
    // Roots first (children go with them), then detached prototypes.
    std::vector<Object*> all = roots_;
    // Walks a copy, because DestroyNow takes each root out of roots_.
    for (Object* o : all) DestroyNow(o);
    std::vector<Object*> rest;
    // Collected before any is destroyed, since DestroyNow erases from owned_ and would upset this
    // loop. Objects with a parent are left out because the parent takes them along.
    for (auto& [p, u] : owned_)
        if (!p->parent()) rest.push_back(p);
    for (Object* o : rest) DestroyNow(o);
    owned_.clear();
    if (current_ == this) current_ = previous_;
}

World* World::Current() { return current_; }

// ---------------------------------------------------------------- objects

Object* World::CreateObject(std::string name, Object* parent) {
    // A child created under a prototype is itself a prototype, so a hierarchy is wholly live or
    // wholly detached.
    auto u = std::unique_ptr<Object>(new Object(this, std::move(name), parent && parent->prototype_));
    Object* o = u.get();
    owned_.emplace(o, std::move(u));
    if (parent) {
        o->SetParentInternal(parent);
        // Setting the flag directly is enough: the object has no components yet, so there is no
        // callback to run.
        o->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(o);
        o->activeInHierarchy_ = true;
    }
    return o;
}

// The result is owned by the world but not entered in roots_, so Find, the tag searches and scene
// unloading pass it by.
Object* World::CreatePrototype(std::string name, Object* parent) {
    auto u = std::unique_ptr<Object>(new Object(this, std::move(name), true));
    Object* o = u.get();
    owned_.emplace(o, std::move(u));
    if (parent) o->SetParentInternal(parent);
    return o;
}

// On an active live object, OnCreate and, if enabled, OnEnable have run by the time this returns.
// Otherwise both wait for activation. OnStart is left to the next start pass either way.
Component* World::AttachComponent(Object* o, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = o;
    o->components_.push_back(std::move(c));
    if (!o->prototype_ && o->activeInHierarchy_) {
        raw->created_ = true;
        raw->OnCreate();
        TryEnable(raw);
    }
    return raw;
}

void World::RemoveRoot(Object* o) {
    auto it = std::find(roots_.begin(), roots_.end(), o);
    if (it != roots_.end()) roots_.erase(it);
}

void World::Reparent(Object* o, Object* np) {
    // With no new parent the comparison is with itself and passes, so a prototype can be detached
    // from its parent. It still stays out of roots_, because of the return below.
    if (o->prototype_ != (np ? np->prototype_ : o->prototype_)) return;  // never mix scene and templates
    const bool wasRoot = o->parent_ == nullptr;
    o->SetParentInternal(np);
    if (o->prototype_) return;
    if (wasRoot && np) RemoveRoot(o);
    if (!wasRoot && !np) roots_.push_back(o);
    const bool parentActive = np ? np->activeInHierarchy_ : true;
    // Lifecycle calls follow only from a change of the effective state: moving between two active
    // parents triggers neither OnDisable nor OnEnable.
    const bool nowActive = parentActive && o->activeSelf_;
    if (nowActive && !o->activeInHierarchy_)
        ActivateTree(o);
    else if (!nowActive && o->activeInHierarchy_)
        DeactivateTree(o);
}

// activeSelf_ is the object's own setting and activeInHierarchy_ the effective one. Under an
// inactive parent only the setting changes here, and it takes effect when the parent is activated.
void World::SetObjectActive(Object* o, bool active) {
    if (o->activeSelf_ == active) return;
    o->activeSelf_ = active;
    if (o->prototype_) return;
    const bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
    if (active && parentActive)
        ActivateTree(o);
    else if (!active && o->activeInHierarchy_)
        DeactivateTree(o);
}

// Marks the whole subtree active before any callback runs, parents ahead of children. A child
// switched off by its own activeSelf_ cuts off everything below it, and an already active branch
// is not collected twice.
void World::CollectNewlyActive(Object* o, std::vector<Ref<Component>>& out) {
    if (!o->activeSelf_ || o->activeInHierarchy_) return;
    o->activeInHierarchy_ = true;
    for (auto& c : o->components_) out.emplace_back(c.get());
    for (Object* ch : o->children_) CollectNewlyActive(ch, out);
}

void World::ActivateTree(Object* o) { ActivateRoots(std::span<Object* const>(&o, 1)); }

void World::ActivateRoots(std::span<Object* const> roots) {
    // A callback below may activate or deactivate more: each call works on its own tail of
    // the shared scratch list, by index, and cuts it back when done.
    const size_t base = activating_.size();
    for (Object* o : roots) CollectNewlyActive(o, activating_);
    const size_t end = activating_.size();
    // Creation of everything first, so that OnEnable can rely on registrations.
    for (size_t i = base; i < end; ++i) {
        Component* c = activating_[i].get();
        // Checked again for each component, since an earlier OnCreate may have created, destroyed
        // or deactivated this one after it was collected.
        if (c && !c->created_ && !c->destroyed_ && c->object_->activeInHierarchy_) {
            c->created_ = true;
            c->OnCreate();
        }
    }
    for (size_t i = base; i < end; ++i)
        if (Component* c = activating_[i].get()) TryEnable(c);
    activating_.resize(base);
}

void World::DeactivateTree(Object* o) {
    // Collected first (no callbacks run meanwhile), then disabled object by object; the
    // components are held by handle, as an OnDisable may destroy its neighbours.
    const size_t base = deactivating_.size();
    // The stack is shared between calls, which works because it is emptied before the first
    // callback can start a nested deactivation.
    deactivateStack_.assign(1, o);
    while (!deactivateStack_.empty()) {
        Object* x = deactivateStack_.back();
        deactivateStack_.pop_back();
        if (!x->activeInHierarchy_) continue;
        x->activeInHierarchy_ = false;
        for (auto& c : x->components_) deactivating_.emplace_back(c.get());
        for (Object* ch : x->children_) deactivateStack_.push_back(ch);
    }
    const size_t end = deactivating_.size();
    for (size_t i = base; i < end; ++i)
        if (Component* c = deactivating_[i].get()) {
            // Routines end with deactivation, but timers are left in place and still come due
            // while the object is inactive.
            StopRoutines(c, {}, true);
            TryDisable(c);
        }
    deactivating_.resize(base);
}

void World::SetComponentEnabled(Component* c, bool e) {
    if (c->enabled_ == e) return;
    c->enabled_ = e;
    if (c->object_->prototype_) return;
    if (e) {
        // Another component's OnCreate can enable this one before ActivateRoots has reached it.
        // OnCreate then runs here, and created_ keeps the loop there from calling it again.
        if (!c->created_ && c->object_->activeInHierarchy_) {
            c->created_ = true;
            c->OnCreate();
        }
        TryEnable(c);
    } else {
        TryDisable(c);
    }
}

// The one gate to OnEnable: the component must be created, enabled, not destroyed and on an active
// object. Callers can therefore try at any point. enableCalled_ is set before the callback, so a
// nested attempt does nothing and each OnEnable can be matched by one OnDisable.
void World::TryEnable(Component* c) {
    if (!c->created_ || c->enableCalled_ || !c->enabled_ || c->destroyed_ || !c->object_->activeInHierarchy_) return;
    c->enableCalled_ = true;
    // Must come before KeepRoomAhead below: once the component is in the lists, counting it as
    // still ahead would reserve its place twice.
    ReleaseRoomAhead(c);
    AddToPasses(c);
    // A negative startIndex_ means not queued. A component disabled and enabled again before its
    // start pass keeps its first slot rather than getting a second one.
    if (!c->started_ && c->startIndex_ < 0) {
        c->startIndex_ = static_cast<int32_t>(startQueue_.size());
        startQueue_.push_back(c);
    }
    if (roomAhead_) KeepRoomAhead();
    c->OnEnable();
}

void World::ReleaseRoomAhead(Component* c) {
    // The flag lets the first enable and the destruction both call this, while the counters go
    // down just once per component.
    if (!c->ahead_) return;
    c->ahead_ = false;
    for (int p = 0; p < kPassCount; ++p)
        if (c->passes_ & (1 << p)) --passesAhead_[p];
    --roomAhead_;
}

// Room in the pass lists and the start queue for the components of copies made ahead beside
// those there now, so that a street of pooled cars handed out at once grows none of them.
void World::KeepRoomAhead() {
    // Example: with 40 entries in a pass list and 12 components ahead that use this pass, room is
    // requested for 52.
    for (int p = 0; p < kPassCount; ++p) KeepRoomFor(passLists_[p], passLists_[p].size() + passesAhead_[p]);
    KeepRoomFor(startQueue_, startQueue_.size() + roomAhead_);
}

// OnDisable runs only after a matching OnEnable. A waiting start queue entry is left where it is,
// and RunStarts drops it if the component is still disabled by then.
void World::TryDisable(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    RemoveFromPasses(c);
    c->OnDisable();
}

void World::AddToPasses(Component* c) {
    for (int p = 0; p < kPassCount; ++p) {
        if (!(c->passes_ & (1 << p))) continue;
        // The slot is remembered so that removal needs no search. It has to stay in step with the
        // list, which is why CompactPass rewrites it.
        c->passIndex_[p] = static_cast<int32_t>(passLists_[p].size());
        passLists_[p].push_back(c);
    }
}

void World::RemoveFromPasses(Component* c) {
    for (int p = 0; p < kPassCount; ++p) {
        int32_t& i = c->passIndex_[p];
        if (i < 0) continue;
        // A null slot instead of an erase keeps the other indexes valid, including that of a
        // RunPass loop now walking this list.
        passLists_[p][i] = nullptr;
        i = -1;
        passHoles_[p] = true;
    }
}

void World::CompactPass(ComponentPass pass) {
    if (!passHoles_[pass]) return;
    auto& list = passLists_[pass];
    // Closes the holes while keeping the order: [A, null, C] becomes [A, C], and C's stored index
    // goes from 2 to 1.
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
        if (Component* c = list[r]) {
            c->passIndex_[pass] = static_cast<int32_t>(w);
            list[w++] = c;
        }
    list.resize(w);
    passHoles_[pass] = false;
}

void World::Destroy(Object* o) {
    // The pending flag makes repeated requests harmless. It also hides the object from Find, the
    // tag searches and copying, although it keeps running until the flush.
    if (!o || o->destroyPending_) return;
    o->destroyPending_ = true;
    destroyObjects_.emplace_back(o);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    c->destroyPending_ = true;
    destroyComponents_.emplace_back(c);
}

void World::KeepAcrossScenes(Object* o) {
    if (!o) return;
    Object* r = o->root();
    // The mark goes on the root because UnloadScene looks only at roots; the whole hierarchy is
    // kept, not just this object.
    r->persistent_ = true;
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    // Set first, so that OnDisable and OnDestroy below can no longer enable the component, start
    // routines on it or give it timers.
    c->destroyed_ = true;
    StopRoutines(c, {}, true);
    TryDisable(c);
    // A component whose object was never activated had no OnCreate, so it gets no OnDestroy
    // either.
    if (c->created_) c->OnDestroy();
    CancelTimers(c, {}, true);
    // Cancelling has turned the running timers back into unused reservations, and now all of them
    // are given up. Example: with 3 reserved and 1 running, 2 were owed; cancelling makes it 3,
    // and this takes off those 3.
    timersOwed_ -= TimersOwed(c);
    c->timersReserved_ = 0;
    ReleaseRoomAhead(c);
    if (c->startIndex_ >= 0) {
        // Nulled rather than erased, since RunStarts may be walking the queue and other components
        // store their positions in it.
        startQueue_[c->startIndex_] = nullptr;
        c->startIndex_ = -1;
    }
    RemoveFromPasses(c);
}

void World::DestroyNow(Object* o) {
    // Children first, so a parent's OnDestroy still finds nothing half-gone above it.
    while (!o->children_.empty()) DestroyNow(o->children_.back());
    for (auto& c : o->components_) DestroyComponentNow(c.get());
    o->activeInHierarchy_ = false;
    if (o->parent_)
        o->SetParentInternal(nullptr);
    else
        RemoveRoot(o);
    auto it = owned_.find(o);
    if (it != owned_.end()) {
        // Taken out of the map before it is freed, so the object's destructor runs when owned_ no
        // longer lists it.
        auto keep = std::move(it->second);
        owned_.erase(it);
        keep.reset();
    }
}

void World::FlushDestroys() {
    // Destroys queued by OnDestroy calls are handled in the same flush.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        // The batch is moved out so that callbacks can queue more without disturbing this loop;
        // the outer loop picks those up. Handles are checked because an earlier entry may have
        // destroyed a later one.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) {
                DestroyComponentNow(c);
                auto& v = c->object_->components_;
                // Searched for only after the callbacks have run, as they may have changed the
                // component list.
                auto it = std::find_if(v.begin(), v.end(), [c](auto& u) { return u.get() == c; });
                if (it != v.end()) v.erase(it);
            }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs)
            if (Object* o = r.get()) DestroyNow(o);
    }
}

Object* World::Find(std::string_view path, bool includeInactive) const {
    // For "HUD/Panel/Score" the root must be named HUD, and FindChild gets "Panel/Score". If that
    // fails, the search goes on with the next root of the same name.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->name_ != first || r->destroyPending_) continue;
        Object* o = slash == std::string_view::npos ? r : r->FindChild(path.substr(slash + 1));
        if (o && (includeInactive || o->activeInHierarchy_)) return o;
    }
    return nullptr;
}

namespace {
void CollectTag(Object* o, std::string_view tag, std::vector<Object*>& out, bool first) {
    // Tested on entry, so after the first match the remaining siblings return at once. Parents are
    // tested before their children.
    if (first && !out.empty()) return;
    if (o->activeInHierarchy() && o->CompareTag(tag) && !o->destroyPending()) out.push_back(o);
    for (Object* c : o->children()) CollectTag(c, tag, out, first);
}
}  // namespace

Object* World::FindWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* r : roots_) {
        CollectTag(r, tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* r : roots_) CollectTag(r, tag, out, false);
    return out;
}

// ---------------------------------------------------------------- templates

Object* World::CloneTree(const Object* src, Object* parent, RemapTable& map,
                         std::vector<std::pair<const Component*, Component*>>& comps) {
    // The copy is built as a prototype, so no callback can see it half filled.
    Object* o = CreatePrototype(src->name_, parent);
    o->tag_ = src->tag_;
    o->activeSelf_ = src->activeSelf_;
    o->transform_.localPos_ = src->transform_.localPos_;
    o->transform_.localRot_ = src->transform_.localRot_;
    o->transform_.localScale_ = src->transform_.localScale_;
    // Objects and components both go into the map, so that references to either can be redirected
    // to their copies later.
    map[src] = o;
    for (auto& c : src->components_) {
        if (c->destroyPending_) continue;
        const TypeInfo* t = c->typeInfo();
        // A component that cannot be created is logged and left out; the rest of the hierarchy is
        // still copied.
        if (!t || !t->create) {
            LogError("cannot copy component of unregistered type on \"" + src->Path() + "\"");
            continue;
        }
        auto copy = t->create();
        copy->enabled_ = c->enabled_;
        copy->object_ = o;
        Component* raw = copy.get();
        o->components_.push_back(std::move(copy));
        map[c.get()] = raw;
        comps.emplace_back(c.get(), raw);
    }
    for (Object* ch : src->children_)
        if (!ch->destroyPending_) CloneTree(ch, o, map, comps);
    return o;
}

Object* World::Instantiate(const Object* source, Object* parent) { return InstantiateAt(source, nullptr, nullptr, parent); }

Object* World::Instantiate(const Object* source, const Vec3& pos, const Quat& rot, Object* parent) {
    return InstantiateAt(source, &pos, &rot, parent);
}

// A null position or rotation leaves that part of the pose as copied from the source, in local
// terms, under the new parent.
Object* World::InstantiateAt(const Object* source, const Vec3* pos, const Quat* rot, Object* parent) {
    Object* copy = CopyDetached(source);
    if (copy) PlaceCopy(copy, pos, rot, parent);
    return copy;
}

Object* World::InstantiateDetached(const Object* source) {
    Object* copy = CopyDetached(source);
    if (copy) {
        PrepareCopy(copy);
        KeepRoomAhead();
    }
    return copy;
}

void World::PrepareCopy(Object* o) {
    for (auto& c : o->components_) {
        // Counts every component of the copy as still to come. ReleaseRoomAhead takes it off again
        // at its first enable or its destruction.
        c->ahead_ = true;
        for (int p = 0; p < kPassCount; ++p)
            if (c->passes_ & (1 << p)) ++passesAhead_[p];
        ++roomAhead_;
        c->OnPrepare();
    }
    for (Object* ch : o->children_) PrepareCopy(ch);
}

Object* World::CopyDetached(const Object* source) {
    if (!source) return nullptr;
    RemapTable map;
    std::vector<std::pair<const Component*, Component*>> comps;
    Object* copy = CloneTree(source, nullptr, map, comps);
    // Fields are copied only once the whole tree exists. A component on the root may refer to a
    // child, and while the root is being cloned that child has no entry in the map yet.
    for (auto& [s, d] : comps)
        for (auto& f : s->typeInfo()->fields) f.copy(s, d, map);
    return copy;
}

void World::AdoptCopy(Object* detached, const Vec3& pos, const Quat& rot) {
    // Rejects a copy that is already placed, whose prototype flag is cleared, and a child of
    // another prototype. The object is left unchanged.
    if (!detached || !detached->prototype_ || detached->parent_) {
        LogError("AdoptCopy takes a detached copy");
        return;
    }
    PlaceCopy(detached, &pos, &rot, nullptr);
}

void World::PlaceCopy(Object* copy, const Vec3* pos, const Quat* rot, Object* parent) {
    // Cleared before activation, because SetObjectActive, Reparent and SetComponentEnabled skip
    // lifecycle work on prototypes and callbacks may call them on the copy.
    ClearPrototypeFlag(copy);
    if (parent)
        copy->SetParentInternal(parent);
    else
        roots_.push_back(copy);
    copy->transform_.MarkDirty();
    // Placed before activation, so OnCreate and OnEnable see the final pose.
    if (pos) copy->transform_.SetPosition(*pos);
    if (rot) copy->transform_.SetRotation(*rot);
    // Under an inactive parent the copy stays dormant, and its lifecycle runs when the parent is
    // activated.
    if (!parent || parent->activeInHierarchy_) ActivateTree(copy);
}

void World::ClearPrototypeFlag(Object* o) {
    o->prototype_ = false;
    for (Object* c : o->children_) ClearPrototypeFlag(c);
}

void World::Adopt(const std::vector<Object*>& detached) {
    for (Object* o : detached) {
        ClearPrototypeFlag(o);
        roots_.push_back(o);
        o->transform_.MarkDirty();
    }
    // One call for all roots, so that every OnCreate comes before the first OnEnable even across
    // separate hierarchies.
    ActivateRoots(detached);
}

void World::DiscardPrototype(Object* o) {
    // Live objects are ignored; those go through Destroy.
    if (o && o->prototype_) DestroyNow(o);
}

// ---------------------------------------------------------------- resources and scenes

Object* World::LoadResource(const std::string& name) {
    auto it = resources_.find(name);
    // The cache holds handles, so a prototype destroyed since then reads as null and is loaded
    // again. Failures are not cached, and the next call tries afresh.
    if (it != resources_.end())
        if (Object* o = it->second.get()) return o;
    if (!resourceLoader_) {
        LogError("no resource loader: cannot load \"" + name + "\"");
        return nullptr;
    }
    std::string err;
    Object* o = resourceLoader_(*this, name, err);
    if (!o) {
        LogError(err.empty() ? "resource not found: \"" + name + "\"" : err);
        return nullptr;
    }
    resources_[name] = o;
    return o;
}

void World::CacheResource(const std::string& name, Object* prototype) { resources_[name] = prototype; }

// Only notes the name, so the last request in a frame wins.
void World::LoadScene(const std::string& name) { pendingScene_ = name; }

void World::UnloadScene() {
    // Systems are told while the scene's objects still exist, so they can let go of them in an
    // orderly way.
    for (System* s : systems_) s->SceneUnloading();
    std::vector<Object*> doomed;
    for (Object* r : roots_)
        if (!r->persistent_) doomed.push_back(r);
    for (Object* o : doomed) DestroyNow(o);
    // Carries out what OnDestroy calls have queued, before the next scene is put in.
    FlushDestroys();
}

bool World::LoadSceneNow(const std::string& name, std::string* error) {
    // Cleared up front, so a failing load is not tried again every frame, while a request made by
    // a callback during this load is kept for later.
    pendingScene_.reset();
    if (!sceneBuilder_) {
        if (error) *error = "no scene builder: cannot load scene \"" + name + "\"";
        return false;
    }
    std::vector<Object*> built;
    std::string err;
    if (!sceneBuilder_(*this, name, built, err)) {
        // A failed builder may have left some finished roots, and they are freed here.
        for (Object* o : built) DiscardPrototype(o);
        // A caller that takes the error reports it; logging it too would say it twice.
        if (error)
            *error = err;
        else
            LogError(err);
        return false;
    }
    // The new roots are still detached at this point, so unloading, which walks roots_, does not
    // touch them.
    UnloadScene();
    sceneName_ = name;
    Adopt(built);
    // A copy, so listeners may add or remove listeners. One removed during this round is still
    // called in it.
    auto listeners = sceneListeners_;
    for (auto& [tok, fn] : listeners) fn(name);
    return true;
}

int World::AddSceneLoadedListener(std::function<void(const std::string&)> fn) {
    sceneListeners_.emplace_back(nextListener_, std::move(fn));
    return nextListener_++;
}

void World::RemoveSceneLoadedListener(int token) {
    std::erase_if(sceneListeners_, [token](auto& p) { return p.first == token; });
}

// ---------------------------------------------------------------- timers

void World::AddTimer(Component* c, std::string name, double delay, double period, std::function<void()> fn) {
    if (!c || c->destroyed_ || !fn) return;
    if (period >= 0 && period < 1e-3) period = 1e-3;  // a zero period would spin forever
    // A negative delay counts as zero. The sequence number identifies the timer, and RunTimers
    // uses it to find the key in the owner's list.
    const Component::TimerKey key{time_.time + std::max(0.0, delay), ++timerSeq_};
    const size_t owed = TimersOwed(c);
    c->timers_.push_back(key);
    // True if this timer uses up a reservation. With 2 reserved and 1 running, owed falls from 1
    // to 0; without a reservation it stays at 0.
    const bool reserved = TimersOwed(c) < owed;
    timersOwed_ -= owed - TimersOwed(c);
    // Nodes kept for components' reservations go only to those components.
    if (spareTimers_.empty() || (!reserved && spareTimers_.size() <= timersOwed_)) {
        // Example: with 5 spare nodes and 5 owed, a timer without a reservation gets a new node
        // here; with 6 spares it would take the extra one.
        timers_.emplace(key, Timer{c, period, std::move(name), std::move(fn)});
        // Room for every node to come back, made now rather than when many end at once.
        KeepRoomFor(spareTimers_, timers_.size() + spareTimers_.size());
        return;
    }
    // Changing the key of a node taken out of the map and inserting it again needs no allocation.
    TimerMap::node_type node = std::move(spareTimers_.back());
    spareTimers_.pop_back();
    node.key() = key;
    Timer& t = node.mapped();
    t.owner = c;
    t.period = period;
    t.name = std::move(name);
    t.fn = std::move(fn);
    timers_.insert(std::move(node));
}

void World::RetireTimer(TimerMap::iterator it) {
    TimerMap::node_type node = timers_.extract(it);
    // Cleared now, so that whatever the callback captured is released at once rather than when the
    // node is next used.
    node.mapped().fn = nullptr;
    node.mapped().owner = nullptr;
    spareTimers_.push_back(std::move(node));
}

size_t World::TimersOwed(const Component* c) {
    // The comparison guards the unsigned subtraction: 2 reserved and 3 running gives 0, not a huge
    // number.
    return c->timersReserved_ > c->timers_.size() ? c->timersReserved_ - c->timers_.size() : 0;
}

void World::CancelTimers(Component* c, std::string_view name, bool all) {
    const size_t owed = TimersOwed(c);
    auto& keys = c->timers_;
    for (size_t i = 0; i < keys.size();) {
        auto it = timers_.find(keys[i]);
        if (it == timers_.end() || all || it->second.name == name) {
            if (it != timers_.end()) RetireTimer(it);
            // The last key fills the gap and i stays put, so the moved key is examined next. Keys
            // that no longer have a timer are dropped as well.
            keys[i] = keys.back();
            keys.pop_back();
        } else {
            ++i;
        }
    }
    timersOwed_ += TimersOwed(c) - owed;
}

void World::ReserveTimers(Component* c, size_t n) {
    const size_t owed = TimersOwed(c);
    // Reservations add up: calls with 2 and then 3 reserve 5.
    c->timersReserved_ += n;
    c->timers_.reserve(c->timersReserved_);
    timersOwed_ += TimersOwed(c) - owed;
    TimerMap maker;  // nodes are made in a map of the same type and taken out
    while (spareTimers_.size() < timersOwed_) spareTimers_.push_back(maker.extract(maker.try_emplace({}).first));
    spareTimers_.reserve(timers_.size() + spareTimers_.size());  // room for every node to come back
}

// Asked from inside its own callback, a repeating timer is still found, while a one-time timer is
// already gone.
bool World::HasTimer(const Component* c, std::string_view name) const {
    for (auto& k : c->timers_) {
        auto it = timers_.find(k);
        if (it != timers_.end() && it->second.name == name) return true;
    }
    return false;
}

void World::RunTimers() {
    const double now = time_.time;
    while (!timers_.empty()) {
        // Starts from the front each round, because a callback may add or cancel timers. One added
        // with no delay is due at once and runs in this same call.
        auto it = timers_.begin();
        if (it->first.due > now) break;
        const Component::TimerKey key = it->first;
        Component* c = it->second.owner;
        // The call runs on this copy, which lives until it returns, whatever it cancels.
        std::function<void()> fn = std::exchange(it->second.fn, nullptr);
        auto& keys = c->timers_;
        auto kit = std::find_if(keys.begin(), keys.end(), [&](auto& k) { return k.seq == key.seq; });
        std::optional<Component::TimerKey> next;
        if (it->second.period >= 0) {
            // Re-armed in place and before the call, so the callback can cancel it by name.
            auto node = timers_.extract(it);
            // Counted from the due time, not from now, so the rhythm does not drift and missed
            // calls are made up. Example: due at 1.00 with period 0.05 and now 1.12, it runs for
            // 1.00, 1.05 and 1.10, then waits for 1.15.
            next = Component::TimerKey{key.due + node.mapped().period, ++timerSeq_};
            node.key() = *next;
            if (kit != keys.end()) *kit = *next;
            timers_.insert(std::move(node));
        } else {
            // Retired before the call, so the callback can already reuse the node for a new timer.
            RetireTimer(it);
            if (kit != keys.end()) {
                const size_t owed = TimersOwed(c);
                *kit = keys.back();
                keys.pop_back();
                timersOwed_ += TimersOwed(c) - owed;
            }
        }
        fn();
        // The function goes back only if the timer still exists; a callback that cancelled it lets
        // the function go here. The owner is not touched after the call, as it may be gone.
        if (next)
            if (auto again = timers_.find(*next); again != timers_.end()) again->second.fn = std::move(fn);
    }
}

// ---------------------------------------------------------------- routines

void World::Arm(RunningRoutine& r) {
    auto& p = r.h.promise();
    // A wait is armed once, so a second call cannot push its deadline back.
    if (p.armed) return;
    p.armed = true;
    r.frameArmed = time_.frameCount;
    // Game time stands still at time scale 0, so those waits freeze in a pause while real-time
    // waits run on.
    if (p.wait == WaitKind::GameTime)
        p.until = time_.time + p.seconds;
    else if (p.wait == WaitKind::RealTime)
        p.until = time_.unscaledTime + p.seconds;
}

bool World::Advance(RunningRoutine& r) {
    // While the depth is above zero ReapRoutines frees nothing, so a routine can stop itself, or
    // destroy its owner, without losing the frame it runs on.
    ++routineDepth_;
    r.h.resume();
    --routineDepth_;
    auto& p = r.h.promise();
    // An exception ends only this routine: it is logged here and does not reach the frame loop.
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            LogError("routine \"" + r.name + "\" failed: " + e.what());
        } catch (...) {
            LogError("routine \"" + r.name + "\" failed");
        }
        return false;
    }
    if (r.h.done()) return false;
    Arm(r);
    return true;
}

bool World::StartRoutine(Component* c, std::string name, Routine routine) {
    if (!c->object_->activeInHierarchy_ || c->destroyed_) {
        LogWarning("routine \"" + name + "\" not started: object \"" + c->object_->Path() + "\" is inactive");
        return false;
    }
    // From here the world owns the frame and must destroy it; ReapRoutines or the destructor does
    // so.
    Routine::Handle h = routine.Release();
    if (!h) return false;
    auto it = routines_.insert(routines_.end(), RunningRoutine{c, std::move(name), h});
    ++routineDepth_;
    const bool alive = Advance(*it);  // runs to its first wait now
    --routineDepth_;
    if (!alive) it->stopped = true;
    ReapRoutines();
    // True means it was started; it may already have finished within this call.
    return true;
}

void World::StopRoutines(Component* c, std::string_view name, bool all) {
    for (auto& r : routines_)
        if (r.owner == c && (all || r.name == name)) r.stopped = true;
    ReapRoutines();
}

void World::ReapRoutines() {
    // Never free a frame that may be on the call stack.
    if (routineDepth_ > 0) return;
    for (auto it = routines_.begin(); it != routines_.end();) {
        if (it->stopped) {
            it->h.destroy();
            it = routines_.erase(it);
        } else {
            ++it;
        }
    }
}

bool World::IsRoutineRunning(const Component* c, std::string_view name) const {
    for (auto& r : routines_)
        if (r.owner == c && r.name == name && !r.stopped) return true;
    return false;
}

void World::RunRoutines() {
    if (routines_.empty()) return;
    ++routineDepth_;
    // Routines started during this pass wait for the next frame.
    const auto last = std::prev(routines_.end());
    for (auto it = routines_.begin();; ++it) {
        RunningRoutine& r = *it;
        if (!r.stopped) {
            const auto& p = r.h.promise();
            bool due = false;
            switch (p.wait) {
                case WaitKind::None:
                // A routine armed in frame 10 is resumed in frame 11 at the earliest, even if it
                // was started before this pass.
                case WaitKind::NextFrame: due = time_.frameCount > r.frameArmed; break;
                case WaitKind::GameTime: due = time_.time >= p.until; break;
                case WaitKind::RealTime: due = time_.unscaledTime >= p.until; break;
            }
            if (due && !Advance(r)) r.stopped = true;
        }
        if (it == last) break;
    }
    --routineDepth_;
    ReapRoutines();
}

// ---------------------------------------------------------------- loop

void World::AddSystem(System* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void World::RemoveSystem(System* s) { std::erase(systems_, s); }

void World::RunStarts() {
    // The size is read each time, so components enabled by an OnStart are started in this same
    // pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        startQueue_[i] = nullptr;
        c->startIndex_ = -1;
        // Disabled while waiting: the entry is dropped, and as startIndex_ is now -1, TryEnable
        // can queue the component again.
        if (!c->enableCalled_ || c->started_) continue;  // re-queued when enabled again
        c->started_ = true;
        c->OnStart();
    }
    startQueue_.clear();
}

void World::RunPass(ComponentPass pass, void (Component::*fn)()) {
    const auto& list = passLists_[pass];
    const size_t n = list.size();  // components enabled during the pass wait for the next
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // An enabled component still waiting for its OnStart is passed over.
        if (c && c->started_) (c->*fn)();
    }
    // Done after the loop, when moving entries can no longer make it skip one.
    CompactPass(pass);
}

void World::Step(float realDt) {
    if (realDt < 0) realDt = 0;
    ++time_.frameCount;
    inFrame_ = true;
    time_.unscaledDeltaTime = realDt;
    time_.unscaledTime += realDt;
    // Only the scaled clocks use the clamped value; unscaledTime has already taken the full
    // duration.
    const float clamped = std::min(realDt, time_.maxFrameDelta);

    for (System* s : systems_) s->BeginFrame();
    FrameQueue::Main().Drain();
    RunStarts();

    // Example: 0.05 s at scale 1 with steps of 0.02 gives two steps and leaves about 0.01 for the
    // next frame. At scale 0 no step runs, though OnUpdate is still called.
    stepAccumulator_ += static_cast<double>(clamped) * time_.timeScale;
    while (stepAccumulator_ >= time_.fixedDeltaTime) {
        stepAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        RunPass(kPassFixedUpdate, &Component::OnFixedUpdate);
        for (System* s : systems_) s->FixedStep(time_.fixedDeltaTime);
        time_.inFixedStep = false;
    }

    // Replaces the fixed step left in deltaTime by the loop above, so OnUpdate and later calls see
    // the frame's own scaled time.
    time_.deltaTime = clamped * time_.timeScale;
    time_.time += time_.deltaTime;
    RunStarts();
    RunPass(kPassUpdate, &Component::OnUpdate);
    RunTimers();
    RunRoutines();
    for (System* s : systems_) s->Frame();
    RunPass(kPassLateUpdate, &Component::OnLateUpdate);
    for (System* s : systems_) s->Render();
    // Cleared before the flush and scene load, so their callbacks count as between frames and
    // inputFrame gives the next one.
    inFrame_ = false;
    FlushDestroys();
    if (pendingScene_) {
        // Copied because LoadSceneNow resets pendingScene_ while it still uses the name it was
        // given by reference.
        std::string name = *pendingScene_;
        LoadSceneNow(name);
    }
}

}  // namespace eng
