#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"
#include "platform/core/Wait.h"

namespace engine {

class Behaviour;
class TimeKeeper;
class RoutineScheduler;

namespace detail {
/// One running routine (the whole chain of nested routines). Kept at a stable address and
/// reused, so starting and finishing routines in steady state allocates nothing here.
struct RoutineTask {
  RoutineScheduler* scheduler = nullptr;
  Behaviour* owner = nullptr;
  std::string name;
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  Routine::Handle root;
  /// The innermost routine of the chain: the one to resume.
  Routine::Handle leaf;
  Wait::Kind wait = Wait::Kind::NextFrame;
  /// Frame (or fixed-step / end-of-frame pass) at which the wait began.
  std::int64_t armed_pass = 0;
  double resume_at = 0.0;
  std::function<bool()> condition;
  bool in_use = false;
  /// Executing right now (its body or its condition): stopping is deferred until it yields.
  bool running = false;
  bool stop_requested = false;
  bool failed = false;

  /// Records what the leaf now waits for (called from Wait::await_suspend).
  void Arm(Wait& wait);
};
}  // namespace detail

/// Runs the routines of one World. Main thread only.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(TimeKeeper& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs routine at once up to its first wait; returns its handle, or none when it
  /// ended within that first run.
  RoutineHandle Start(Behaviour& owner, std::string_view name, Routine routine);
  void Stop(RoutineHandle handle);
  /// Stops every routine of owner started under name.
  void StopNamed(const Behaviour& owner, std::string_view name);
  void StopAll(const Behaviour& owner);
  [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
  [[nodiscard]] int CountFor(const Behaviour& owner) const;
  [[nodiscard]] std::size_t Count() const { return running_count_; }

  /// Stage 6: next-frame, seconds and condition waits.
  void ResumeFrameWaits();
  /// Stage 3, after each fixed step's physics events.
  void ResumeFixedStepWaits();
  /// Stage 9.
  void ResumeEndOfFrameWaits();

  /// Clock readings used to arm waits.
  [[nodiscard]] const TimeKeeper& Times() const { return time_; }
  [[nodiscard]] std::int64_t FixedPass() const { return fixed_pass_; }
  [[nodiscard]] std::int64_t EndOfFramePass() const { return end_of_frame_pass_; }

 private:
  detail::RoutineTask& Acquire();
  void RunSlice(detail::RoutineTask& task);
  void Finish(detail::RoutineTask& task);
  [[nodiscard]] bool IsDue(detail::RoutineTask& task, Wait::Kind pass_kind);
  void ResumeDue(Wait::Kind pass_kind);
  void Compact();

  TimeKeeper& time_;
  std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
  std::vector<std::uint32_t> free_slots_;
  /// Finished slots still listed in order_; reusable after the next compaction.
  std::vector<std::uint32_t> retired_slots_;
  /// Slots in start order; finished ones are dropped after each pass.
  std::vector<std::uint32_t> order_;
  std::size_t running_count_ = 0;
  std::int64_t fixed_pass_ = 0;
  std::int64_t end_of_frame_pass_ = 0;
  int pass_depth_ = 0;
  bool needs_compaction_ = false;
};

}  // namespace engine
