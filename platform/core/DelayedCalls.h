#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;
class TimeKeeper;

/// Named delayed calls of one World (Behaviour::Invoke and friends), in scaled time. Due
/// calls run in stage 6 after the routines, earliest due first: a call is due at the first
/// stage 6 whose scaled time has reached its time, so a zero delay set before stage 6 runs in
/// the same frame, and calls made by due calls wait for the next frame. A repeating call
/// that fell behind catches up within the frame. A call lives until it ran (or, repeating,
/// until cancelled) or its owner is destroyed; deactivating the owner does not cancel it.
class DelayedCalls {
 public:
  explicit DelayedCalls(TimeKeeper& time);

  /// repeat_s > 0 repeats every repeat_s seconds after the first call.
  void Schedule(Behaviour& owner, std::string name, double delay_s, double repeat_s,
                std::function<void()> call);
  void Cancel(const Behaviour& owner, std::string_view name);
  void CancelAll(const Behaviour& owner);
  [[nodiscard]] bool IsPending(const Behaviour& owner, std::string_view name) const;
  [[nodiscard]] bool IsPending(const Behaviour& owner) const;
  [[nodiscard]] std::size_t Count() const;

  /// Stage 6: runs the calls that are due.
  void RunDue();

 private:
  struct Call {
    Behaviour* owner = nullptr;
    std::string name;
    double due = 0.0;
    double repeat = 0.0;
    std::uint64_t sequence = 0;
    std::function<void()> call;
    bool live = false;
  };

  void Drop(Call& call);
  void Compact();

  TimeKeeper& time_;
  std::vector<Call> calls_;
  std::vector<std::size_t> due_;
  std::uint64_t next_sequence_ = 0;
  bool running_ = false;
  bool needs_compaction_ = false;
};

}  // namespace engine
