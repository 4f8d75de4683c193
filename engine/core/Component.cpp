/*
 * Gives components short calls that are passed on to the owning object or its world. The world
 * runs timers and routines, and each request hands it this component as their owner. Most calls
 * here follow object_, so the component must be attached first; SetEnabled also works before that.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <typeindex>

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }
bool Component::CompareTag(std::string_view t) const { return object_->CompareTag(t); }

// Before attachment there is no world to tell, so the flag is simply stored.
void Component::SetEnabled(bool e) {
    if (object_)
        world().SetComponentEnabled(this, e);
    else
        enabled_ = e;
}

// typeid on a polymorphic object yields its runtime type, so a call through a Component pointer
// looks up the derived class.
const TypeInfo* Component::typeInfo() const { return FindTypeInfo(std::type_index(typeid(*this))); }

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    // A negative period stands for a timer that does not repeat.
    world().AddTimer(this, std::move(name), delay, -1.0, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float firstDelay, float period, std::function<void()> fn) {
    world().AddTimer(this, std::move(name), firstDelay, period, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { world().CancelTimers(this, name, false); }
// The flag selects every timer of this component, so no name is given.
void Component::CancelInvoke() { world().CancelTimers(this, {}, true); }

void Component::ReserveTimers(size_t n) { world().ReserveTimers(this, n); }

// Needs no world, unlike the named form: a TimerKey holds no name to compare.
bool Component::IsInvoking() const { return !timers_.empty(); }
bool Component::IsInvoking(std::string_view name) const { return world().HasTimer(this, name); }

bool Component::StartRoutine(std::string name, Routine r) { return world().StartRoutine(this, std::move(name), std::move(r)); }
void Component::StopRoutine(std::string_view name) { world().StopRoutines(this, name, false); }
void Component::StopAllRoutines() { world().StopRoutines(this, {}, true); }
bool Component::IsRoutineRunning(std::string_view name) const { return world().IsRoutineRunning(this, name); }

}  // namespace eng
