/*
 * Runs coroutines as pooled tasks, resumed in one of three passes: frame, fixed step or end of
 * frame. Start takes a slot, binds the coroutine to it and runs it to its first wait, where Arm
 * records the wait and the pass it began in. Later passes walk order_, ask IsDue and resume the
 * leaf through RunSlice. Finish ends a task and retires its slot, which Compact makes reusable
 * once no pass is running.
 */
#include "platform/core/RoutineScheduler.h"

#include <cassert>

#include "platform/core/Behaviour.h"
#include "platform/core/TimeKeeper.h"

namespace engine {
namespace {
// Absorbs rounding so that a wait of k frames' worth of seconds ends on the k-th frame.
constexpr double kTimeTolerance = 1e-6;
constexpr std::size_t kInitialCapacity = 256;
}  // namespace

// Stores the current pass number so that IsDue can demand a later one; even a zero-second wait
// therefore lasts until another frame.
void detail::RoutineTask::Arm(Wait& what) {
  const TimeKeeper& time = scheduler->Times();
  wait = what.GetKind();
  condition = {};
  switch (wait) {
    case Wait::Kind::NextFrame:
      armed_pass = time.FrameCount();
      break;
    case Wait::Kind::ScaledSeconds:
      armed_pass = time.FrameCount();
      resume_at = time.FrameScaledTime() + what.SecondsToWait();
      break;
    case Wait::Kind::RealSeconds:
      armed_pass = time.FrameCount();
      resume_at = time.RealtimeSinceStartup() + what.SecondsToWait();
      break;
    case Wait::Kind::Until:
      armed_pass = time.FrameCount();
      condition = what.TakeCondition();
      break;
    case Wait::Kind::FixedStep:
      armed_pass = scheduler->FixedPass();
      break;
    case Wait::Kind::EndOfFrame:
      armed_pass = scheduler->EndOfFramePass();
      break;
  }
}

RoutineScheduler::RoutineScheduler(TimeKeeper& time) : time_(time) {
  tasks_.reserve(kInitialCapacity);
  free_slots_.reserve(kInitialCapacity);
  retired_slots_.reserve(kInitialCapacity);
  order_.reserve(kInitialCapacity);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& task : tasks_) {
    if (task->in_use && task->root) task->root.destroy();
  }
}

detail::RoutineTask& RoutineScheduler::Acquire() {
  // Compaction rewrites order_, which a running pass is indexing, so during a pass a new slot is
  // added instead.
  if (free_slots_.empty() && needs_compaction_ && pass_depth_ == 0) Compact();
  if (!free_slots_.empty()) {
    const std::uint32_t slot = free_slots_.back();
    free_slots_.pop_back();
    return *tasks_[slot];
  }
  tasks_.push_back(std::make_unique<detail::RoutineTask>());
  tasks_.back()->slot = static_cast<std::uint32_t>(tasks_.size() - 1);
  return *tasks_.back();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, std::string_view name, Routine routine) {
  detail::RoutineTask& task = Acquire();
  const std::uint32_t slot = task.slot;
  task.scheduler = this;
  task.owner = &owner;
  task.name.assign(name);
  // A new generation makes old handles to this slot stale; 0 is skipped on wrap because it marks
  // the none handle.
  ++task.generation;
  if (task.generation == 0) ++task.generation;
  task.root = routine.Release();
  task.leaf = task.root;
  // Must be set before the first resume: a wait or a nested routine finds its task through the
  // promise.
  task.root.promise().task = &task;
  task.wait = Wait::Kind::NextFrame;
  task.condition = {};
  task.in_use = true;
  task.running = false;
  task.stop_requested = false;
  task.failed = false;
  ++owner.routine_count_;
  ++running_count_;
  order_.push_back(slot);
  // Built before running, since the task may finish and its slot be taken again during RunSlice.
  const RoutineHandle handle{slot, task.generation};
  RunSlice(task);
  return IsRunning(handle) ? handle : RoutineHandle{};
}

void RoutineScheduler::RunSlice(detail::RoutineTask& task) {
  task.running = true;
  task.leaf.resume();
  task.running = false;
  if (task.stop_requested || task.failed || task.root.done()) Finish(task);
}

void RoutineScheduler::Finish(detail::RoutineTask& task) {
  if (!task.in_use) return;
  // The owner lets go at once: it may be released before a running body yields.
  if (task.owner != nullptr) {
    --task.owner->routine_count_;
    task.owner = nullptr;
  }
  // A coroutine that is executing cannot be destroyed, so the stop is only noted, and RunSlice or
  // IsDue calls Finish again later. The cleared owner keeps routine_count_ from dropping twice.
  if (task.running) {
    task.stop_requested = true;
    return;
  }
  // Unlink before destroying: local destructors in the frame may call back in here.
  const Routine::Handle root = task.root;
  task.in_use = false;
  task.root = {};
  task.leaf = {};
  task.condition = {};
  --running_count_;
  needs_compaction_ = true;
  // Not free yet: order_ still lists the slot, and reusing it now would list it twice.
  retired_slots_.push_back(task.slot);
  root.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle.IsNone() || handle.slot >= tasks_.size()) return;
  detail::RoutineTask& task = *tasks_[handle.slot];
  // Once slot 3 is reused as generation 2, a stop meant for generation 1 does nothing.
  if (task.in_use && task.generation == handle.generation) Finish(task);
}

void RoutineScheduler::StopNamed(const Behaviour& owner, std::string_view name) {
  for (auto& task : tasks_) {
    if (task->in_use && task->owner == &owner && task->name == name) Finish(*task);
  }
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  for (auto& task : tasks_) {
    if (owner.routine_count_ == 0) return;
    if (task->in_use && task->owner == &owner) Finish(*task);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (handle.IsNone() || handle.slot >= tasks_.size()) return false;
  const detail::RoutineTask& task = *tasks_[handle.slot];
  return task.in_use && task.generation == handle.generation && !task.stop_requested;
}

int RoutineScheduler::CountFor(const Behaviour& owner) const {
  return owner.routine_count_;
}

bool RoutineScheduler::IsDue(detail::RoutineTask& task, Wait::Kind pass_kind) {
  switch (task.wait) {
    case Wait::Kind::NextFrame:
      // A wait armed in frame 10 is due from frame 11, so a routine that waits again during a pass
      // is not resumed twice in it.
      return pass_kind == Wait::Kind::NextFrame && task.armed_pass < time_.FrameCount();
    case Wait::Kind::ScaledSeconds:
      return pass_kind == Wait::Kind::NextFrame && task.armed_pass < time_.FrameCount() &&
             time_.FrameScaledTime() + kTimeTolerance >= task.resume_at;
    case Wait::Kind::RealSeconds:
      return pass_kind == Wait::Kind::NextFrame && task.armed_pass < time_.FrameCount() &&
             time_.RealtimeSinceStartup() + kTimeTolerance >= task.resume_at;
    case Wait::Kind::Until: {
      if (pass_kind != Wait::Kind::NextFrame || task.armed_pass >= time_.FrameCount()) return false;
      // An empty condition only waits for the next frame; calling it would throw.
      if (!task.condition) return true;
      // The condition may stop this very routine; running defers that until it returns.
      task.running = true;
      const bool met = task.condition();
      task.running = false;
      if (task.stop_requested) {
        Finish(task);
        return false;
      }
      return met;
    }
    case Wait::Kind::FixedStep:
      // The counter rises before the pass, so a wait armed at 4 is due in pass 5, and one armed
      // during pass 5 is due in pass 6.
      return pass_kind == Wait::Kind::FixedStep && task.armed_pass < fixed_pass_;
    case Wait::Kind::EndOfFrame:
      return pass_kind == Wait::Kind::EndOfFrame && task.armed_pass < end_of_frame_pass_;
  }
  return false;
}

void RoutineScheduler::ResumeDue(Wait::Kind pass_kind) {
  ++pass_depth_;
  // Routines started during the pass are appended and armed for a later pass, so the
  // growing list needs no snapshot.
  for (std::size_t i = 0; i < order_.size(); ++i) {
    detail::RoutineTask& task = *tasks_[order_[i]];
    // A pass begun from inside a routine or a condition must skip whatever is still executing.
    if (!task.in_use || task.running) continue;
    if (IsDue(task, pass_kind)) RunSlice(task);
  }
  --pass_depth_;
  // Only the outermost pass compacts, because an outer loop may still be indexing order_.
  if (pass_depth_ == 0 && needs_compaction_) Compact();
}

void RoutineScheduler::ResumeFrameWaits() {
  ResumeDue(Wait::Kind::NextFrame);
}

void RoutineScheduler::ResumeFixedStepWaits() {
  ++fixed_pass_;
  ResumeDue(Wait::Kind::FixedStep);
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
  ++end_of_frame_pass_;
  ResumeDue(Wait::Kind::EndOfFrame);
}

void RoutineScheduler::Compact() {
  std::size_t kept = 0;
  for (const std::uint32_t slot : order_) {
    // Keeps start order: slots 4, 7, 2 with 7 finished become 4, 2, and 7 joins the free list.
    if (tasks_[slot]->in_use) order_[kept++] = slot;
  }
  order_.resize(kept);
  free_slots_.insert(free_slots_.end(), retired_slots_.begin(), retired_slots_.end());
  retired_slots_.clear();
  needs_compaction_ = false;
}

}  // namespace engine
