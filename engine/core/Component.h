#pragma once
// The component lifecycle, dispatched by World in one place (see docs/engine.md):
//   OnCreate        once, when the component first finds its object active in the hierarchy
//   OnEnable        each time it becomes enabled and active (a pooled copy that comes back
//                   runs it again)
//   OnStart         once, before its first fixed step or frame
//   OnFixedUpdate   every physics step (0.02 s of scaled time)
//   OnUpdate        every frame
//   OnLateUpdate    every frame, after timers, routines and tweens
//   OnDisable       when disabled, deactivated or before destruction
//   OnDestroy       once, when destroyed (only if OnCreate ran)
//   OnCollisionEnter / OnTriggerEnter   after the physics step, one call per new pair
//   OnPrepare       only on a copy made ahead of use (a pool's), while it is detached:
//                   builds now what its first OnCreate/OnEnable would (meshes, shapes,
//                   lists), so that its first hand-out allocates nothing; no scene access
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Object;
class Transform;
class World;
struct Collision;
class Collider;
struct TypeInfo;

// The per-frame passes; World calls a component only in the passes its type overrides.
enum ComponentPass : uint8_t { kPassFixedUpdate, kPassUpdate, kPassLateUpdate, kPassCount };

template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

class Component : public Handled {
public:
    Component() = default;
    ~Component() override;

    Object* object() const { return object_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return enableCalled_; }
    bool destroyPendingFlag() const { return destroyPending_; }
    // Registered type information, or null for unregistered types.
    const TypeInfo* typeInfo() const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnPrepare() {}

    // Named timers on scaled game time. They keep running while the object is inactive
    // and end when the component is destroyed. A new timer never replaces one of the same
    // name (as with the platform's own timers); cancel first where that matters.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, float firstDelay, float period, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;
    // Room for `n` timers of this component running at once, made now: for a copy made
    // ahead (call it from OnPrepare), whose timers then start without allocating.
    void ReserveTimers(size_t n);

    // Waiting routines; they end when the object is deactivated or destroyed. Starting a
    // routine runs it at once up to its first wait. Refused (false) on an inactive object.
    bool StartRoutine(std::string name, Routine r);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class World;
    friend class Object;
    template <class T, class... Args>
    friend std::unique_ptr<T> MakeComponent(Args&&... args);
    static constexpr uint8_t kAllPasses = (1 << kPassCount) - 1;
    Object* object_ = nullptr;
    uint8_t passes_ = kAllPasses;  // bit per ComponentPass; all unless made by MakeComponent
    bool enabled_ = true;
    bool created_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    int32_t passIndex_[kPassCount] = {-1, -1, -1};  // slots in World's pass lists
    int32_t startIndex_ = -1;  // slot in World's list of components waiting for OnStart
    struct TimerKey {
        double due;
        uint64_t seq;
        bool operator<(const TimerKey& o) const { return due < o.due || (due == o.due && seq < o.seq); }
    };
    std::vector<TimerKey> timers_;
    size_t timersReserved_ = 0;
    bool ahead_ = false;  // on a copy made ahead, not enabled yet
};

// A pass is overridden unless &T::OnX still names Component's own (or cannot be named here,
// which means T declared it itself).
template <class T>
constexpr uint8_t PassesOf() {
    constexpr bool fixed = !requires { { &T::OnFixedUpdate } -> std::same_as<void (Component::*)()>; };
    constexpr bool update = !requires { { &T::OnUpdate } -> std::same_as<void (Component::*)()>; };
    constexpr bool late = !requires { { &T::OnLateUpdate } -> std::same_as<void (Component::*)()>; };
    return static_cast<uint8_t>((fixed ? 1 << kPassFixedUpdate : 0) | (update ? 1 << kPassUpdate : 0) |
                                (late ? 1 << kPassLateUpdate : 0));
}

// Every component made with its type known goes through here, so that the world skips the
// passes it does not override.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->passes_ = PassesOf<T>();
    return c;
}

}  // namespace eng
