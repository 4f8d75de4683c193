#pragma once
// The world: every live object, the current scene, game time, timers, routines and the
// frame loop. One frame (Step) runs, in this order:
//   1. systems' BeginFrame (input events), then the frame queue (FrameQueue::Main: reports
//      and reward actions handed over from other threads, e.g. the ad networks')
//   2. OnStart of components enabled since the last start pass
//   3. fixed steps, as many as scaled time demands: OnFixedUpdate of every component,
//      then systems' FixedStep (physics step, then collision and trigger reports)
//   4. OnStart of components enabled during the fixed steps
//   5. OnUpdate of every started component
//   6. due timers, in due order
//   7. waiting routines that are due
//   8. systems' Frame (tweens, delayed calls)
//   9. OnLateUpdate (cameras, HUD follow)
//  10. systems' Render
//  11. deferred destroys, then a requested scene load
// Passes 3, 5 and 9 visit only components whose type overrides that call, in the order they
// were enabled. A component enabled during a pass is not called by that pass (it starts
// first); one disabled or destroyed during a pass is skipped from then on.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct Time {
    float deltaTime = 0;          // scaled; the fixed step inside fixed updates
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    // The most real time one frame may feed into the step accumulator, so a stall cannot
    // cause a burst of catch-up steps.
    float maxFrameDelta = 0.1f;
    double time = 0;              // scaled game time since the world began
    double unscaledTime = 0;
    double fixedTime = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

// Engine modules (physics, tweens, input, render) hook into the frame here.
class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void Frame() {}
    virtual void Render() {}
    // Before the objects of the current scene are destroyed by a scene load.
    virtual void SceneUnloading() {}
};

class World {
public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The most recently created world that is still alive; the game's static facades
    // (scene loader, spawn manager) reach the engine through it.
    static World* Current();

    // ---- objects
    Object* CreateObject(std::string name, Object* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(Object* o);
    void Destroy(Component* c);
    void KeepAcrossScenes(Object* o);
    const std::vector<Object*>& roots() const { return roots_; }
    // A root by name or a '/'-separated path from a root. Active objects only unless told.
    Object* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Object* r : roots_)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Object* r : roots_) {
            auto part = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    size_t objectCount() const { return owned_.size(); }

    // ---- templates and copies
    // A detached object that never runs: a template, or a scene being built.
    Object* CreatePrototype(std::string name, Object* parent = nullptr);
    // Copies `source` and its children (components through their field tables; references
    // inside the copied hierarchy are remapped to the copy) and puts the copy in the scene.
    Object* Instantiate(const Object* source, Object* parent = nullptr);
    Object* Instantiate(const Object* source, const Vec3& pos, const Quat& rot, Object* parent = nullptr);
    // Instantiate in two halves, for copies made ahead of use (pools): the copy, detached and
    // not running (its components' OnPrepare has run); then its placement in the scene at a
    // pose, which runs its lifecycle.
    Object* InstantiateDetached(const Object* source);
    void AdoptCopy(Object* detached, const Vec3& pos, const Quat& rot);
    // Puts detached prototypes into the current scene and runs their lifecycle: OnCreate
    // of the whole hierarchy first, then OnEnable.
    void Adopt(const std::vector<Object*>& detachedRoots);
    // Frees a detached hierarchy at once (a scene build that failed).
    void DiscardPrototype(Object* o);

    // ---- resources and scenes
    using SceneBuilder = std::function<bool(World&, const std::string& name, std::vector<Object*>& roots, std::string& error)>;
    using ResourceLoader = std::function<Object*(World&, const std::string& name, std::string& error)>;
    void SetSceneBuilder(SceneBuilder b) { sceneBuilder_ = std::move(b); }
    void SetResourceLoader(ResourceLoader l) { resourceLoader_ = std::move(l); }
    // A template prototype by name, loaded once and cached; null (with the error logged) if
    // it cannot be loaded.
    Object* LoadResource(const std::string& name);
    void CacheResource(const std::string& name, Object* prototype);
    // Replaces the current scene at the end of this frame.
    void LoadScene(const std::string& name);
    // Replaces it now; on failure the current scene stays and false is returned.
    bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
    const std::string& sceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return pendingScene_.has_value(); }
    int AddSceneLoadedListener(std::function<void(const std::string&)> fn);
    void RemoveSceneLoadedListener(int token);

    // ---- time and loop
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void SetTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    void Step(float realDt);
    Random& random() { return random_; }
    // True while Step runs. Input that arrives between frames belongs to the next one.
    bool inFrame() const { return inFrame_; }
    // The frame that input arriving now is for.
    uint64_t inputFrame() const { return inFrame_ ? time_.frameCount : time_.frameCount + 1; }
    void AddSystem(System* s);
    void RemoveSystem(System* s);

    // ---- used by Component
    void AddTimer(Component* c, std::string name, double delay, double period, std::function<void()> fn);
    void CancelTimers(Component* c, std::string_view name, bool all);
    bool StartRoutine(Component* c, std::string name, Routine r);
    void StopRoutines(Component* c, std::string_view name, bool all);
    bool IsRoutineRunning(const Component* c, std::string_view name) const;
    bool HasTimer(const Component* c, std::string_view name) const;
    void ReserveTimers(Component* c, size_t n);
    void SetComponentEnabled(Component* c, bool e);
    void SetObjectActive(Object* o, bool active);
    Component* AttachComponent(Object* o, std::unique_ptr<Component> c);
    void Reparent(Object* o, Object* newParent);  // roots and activation follow
    size_t pendingTimerCount() const { return timers_.size(); }
    size_t spareTimerCount() const { return spareTimers_.size(); }  // nodes ready for new timers

private:
    struct Timer {
        Component* owner = nullptr;
        double period = -1;  // < 0: once
        std::string name;
        // Empty while its callback runs: the call works on a moved-out copy, so the callback
        // may cancel, re-add or reuse this timer's node freely.
        std::function<void()> fn;
    };
    using TimerMap = std::map<Component::TimerKey, Timer>;
    struct RunningRoutine {
        Component* owner;
        std::string name;
        Routine::Handle h;
        uint64_t frameArmed = 0;
        bool stopped = false;
    };

    void RunStarts();
    void RunPass(ComponentPass pass, void (Component::*fn)());
    void RunTimers();
    void RetireTimer(TimerMap::iterator it);
    static size_t TimersOwed(const Component* c);  // its reservations not in use
    void RunRoutines();
    bool Advance(RunningRoutine& r);  // resumes; false when it ended
    void ReapRoutines();
    Object* InstantiateAt(const Object* source, const Vec3* pos, const Quat* rot, Object* parent);
    Object* CopyDetached(const Object* source);
    void PlaceCopy(Object* copy, const Vec3* pos, const Quat* rot, Object* parent);
    void PrepareCopy(Object* o);
    void Arm(RunningRoutine& r);
    void FlushDestroys();
    void DestroyNow(Object* o);
    void DestroyComponentNow(Component* c);
    void ActivateTree(Object* o);   // lifecycle for newly active objects
    void ActivateRoots(std::span<Object* const> roots);
    void DeactivateTree(Object* o);
    void CollectNewlyActive(Object* o, std::vector<Ref<Component>>& out);
    void TryEnable(Component* c);
    void TryDisable(Component* c);
    void AddToPasses(Component* c);
    void ReleaseRoomAhead(Component* c);  // a copy made ahead joins or goes
    void KeepRoomAhead();
    void RemoveFromPasses(Component* c);
    void CompactPass(ComponentPass pass);
    void UnloadScene();
    void ClearPrototypeFlag(Object* o);
    Object* CloneTree(const Object* src, Object* parent, std::unordered_map<const Handled*, Handled*>& map,
                      std::vector<std::pair<const Component*, Component*>>& comps);
    void RemoveRoot(Object* o);

    static World* current_;
    World* previous_ = nullptr;

    Time time_;
    double stepAccumulator_ = 0;
    Random random_;
    std::unordered_map<Object*, std::unique_ptr<Object>> owned_;
    std::vector<Object*> roots_;
    // Enabled components by pass, in the order they were enabled; only those whose type
    // overrides the pass. Leaving ones leave a hole, closed after the pass.
    std::vector<Component*> passLists_[kPassCount];
    bool passHoles_[kPassCount] = {};
    std::vector<Component*> startQueue_;
    // Components of copies made ahead that have not been enabled yet: room is kept for them
    // in the pass lists and the start queue.
    size_t passesAhead_[kPassCount] = {};
    size_t roomAhead_ = 0;
    // Scratch lists of (de)activation, kept so pooled objects coming and going allocate nothing.
    std::vector<Ref<Component>> activating_;
    std::vector<Ref<Component>> deactivating_;
    std::vector<Object*> deactivateStack_;
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    TimerMap timers_;
    // Nodes of ended and cancelled timers, reused by the next timer (no allocation per timer).
    std::vector<TimerMap::node_type> spareTimers_;
    // Timers that components have reserved (ReserveTimers) and not started: at least as
    // many spare nodes are kept, and only those components take them.
    size_t timersOwed_ = 0;
    uint64_t timerSeq_ = 0;
    std::list<RunningRoutine> routines_;
    int routineDepth_ = 0;
    std::vector<System*> systems_;
    SceneBuilder sceneBuilder_;
    ResourceLoader resourceLoader_;
    std::unordered_map<std::string, Ref<Object>> resources_;
    std::vector<Object*> resourceObjects_;
    std::string sceneName_;
    std::optional<std::string> pendingScene_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneListeners_;
    int nextListener_ = 1;
    bool tearingDown_ = false;
    bool inFrame_ = false;
};

}  // namespace eng
