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
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <functional>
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

    // Named timers on scaled game time. They keep running while the object is inactive
    // and end when the component is destroyed. A new timer never replaces one of the same
    // name (as with the platform's own timers); cancel first where that matters.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, float firstDelay, float period, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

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
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    int32_t liveIndex_ = -1;   // slot in World's list of enabled components
    int32_t startIndex_ = -1;  // slot in World's list of components waiting for OnStart
    struct TimerKey {
        double due;
        uint64_t seq;
        bool operator<(const TimerKey& o) const { return due < o.due || (due == o.due && seq < o.seq); }
    };
    std::vector<TimerKey> timers_;
};

}  // namespace eng
