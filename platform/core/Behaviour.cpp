/*
 * Hands a behaviour's enabled switch, routines and delayed calls to its World, whose Routines()
 * and Delayed() schedulers do the work. Starting or scheduling first checks that the behaviour is
 * alive, while stopping and querying first look at a count kept on the behaviour, so one with
 * nothing scheduled costs no search. Scheduling goes through Owner(), so the component must be
 * attached.
 */
#include "platform/core/Behaviour.h"

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before Reconcile, which receives just the behaviour and has to find the new value in
  // it.
  enabled_ = enabled;
  NoteSceneChange();
  Owner().GetWorld().Reconcile(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return StartRoutine({}, std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(std::string_view name, Routine routine) {
  if (!routine.Valid()) return {};
  if (!IsAlive()) {
    Log::Warning("StartRoutine: '" + Name() + "' is destroyed; the routine does not run");
    return {};
  }
  // Tests the object, not the enabled flag: a disabled behaviour on an active object may still
  // start routines.
  if (!Owner().ActiveInHierarchy()) {
    Log::Warning("StartRoutine: '" + Name() +
                 "' is inactive; activate it first or run the routine on an active object");
    return {};
  }
  return Owner().GetWorld().Routines().Start(*this, name, std::move(routine));
}

void Behaviour::StopRoutine(std::string_view name) {
  if (routine_count_ > 0) Owner().GetWorld().Routines().StopNamed(*this, name);
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  if (routine_count_ > 0) Owner().GetWorld().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
  if (routine_count_ > 0) Owner().GetWorld().Routines().StopAll(*this);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
  return routine_count_ > 0 && Owner().GetWorld().Routines().IsRunning(handle);
}

void Behaviour::Invoke(std::string name, float delay_s, std::function<void()> call) {
  // Schedule keeps a rate of 0 as "no repeat", so RunDue drops the entry as its single run starts.
  InvokeRepeating(std::move(name), delay_s, 0.0f, std::move(call));
}

void Behaviour::InvokeRepeating(std::string name, float delay_s, float rate_s, std::function<void()> call) {
  // An empty function is turned away here; RunDue would otherwise call it and throw
  // std::bad_function_call.
  if (!IsAlive() || !call) return;
  Owner().GetWorld().Delayed().Schedule(*this, std::move(name), delay_s, rate_s, std::move(call));
}

void Behaviour::CancelInvoke(std::string_view name) {
  if (delayed_call_count_ > 0) Owner().GetWorld().Delayed().Cancel(*this, name);
}

void Behaviour::CancelInvoke() {
  if (delayed_call_count_ > 0) Owner().GetWorld().Delayed().CancelAll(*this);
}

bool Behaviour::IsInvoking(std::string_view name) const {
  return delayed_call_count_ > 0 && Owner().GetWorld().Delayed().IsPending(*this, name);
}

bool Behaviour::IsInvoking() const {
  return delayed_call_count_ > 0;
}

}  // namespace engine
