/*
 * Links nested coroutines into a chain that shares one task, and hands control along it. Awaiting
 * a Routine moves its frame into the parent's promise and starts it; when it ends, control returns
 * to the parent, which destroys the frame. Awaiting a Wait suspends the leaf and arms the task.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/RoutineScheduler.h"

namespace engine {

Routine::promise_type::~promise_type() {
  // Runs after this frame's own locals are gone, then repeats down the chain of nested frames.
  if (child) child.destroy();
}

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& error) {
    what = error.what();
  } catch (...) {
  }
  Log::Error("Routine ended by an exception: " + what);
  // Makes FinalAwaiter skip the awaiting routines and RunSlice finish the whole task.
  if (task != nullptr) task->failed = true;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  detail::RoutineTask* task = promise.task;
  if (promise.continuation && (task == nullptr || !task->failed)) {
    // From here on a resume must enter the parent, not the ended child.
    if (task != nullptr) task->leaf = promise.continuation;
    return promise.continuation;
  }
  // The outermost routine ended (or the chain failed): the scheduler sees it and cleans up.
  return std::noop_coroutine();
}

Routine::NestedAwaiter::~NestedAwaiter() {
  if (child_) child_.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  parent_ = parent;
  promise_type& child = child_.promise();
  child.continuation = parent;
  child.task = parent.promise().task;
  // The parent's frame owns the nested one from here on, so stopping the routine while the
  // nested one runs destroys both.
  parent.promise().child = child_;
  if (child.task != nullptr) child.task->leaf = child_;
  // Emptying child_ keeps this awaiter's destructor from destroying the frame that the parent's
  // promise now owns.
  return std::exchange(child_, {});
}

void Routine::NestedAwaiter::await_resume() noexcept {
  if (!parent_) return;
  promise_type& parent = parent_.promise();
  if (parent.child) {
    parent.child.destroy();
    parent.child = {};
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Wait Wait::Until(std::function<bool()> condition) {
  Wait wait(Kind::Until);
  wait.condition_ = std::move(condition);
  return wait;
}

Wait Wait::While(std::function<bool()> condition) {
  // Wrapping an empty function would give a condition that throws when called; an empty Until is
  // simply due next frame.
  if (!condition) return Until({});
  return Until([inner = std::move(condition)] { return !inner(); });
}

void Wait::await_suspend(Routine::Handle routine) {
  detail::RoutineTask* task = routine.promise().task;
  if (task != nullptr) task->Arm(*this);
}

}  // namespace engine
