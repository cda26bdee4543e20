#include "platform/core/DelayedCalls.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/TimeKeeper.h"

namespace engine {
namespace {
constexpr double kTimeTolerance = 1e-6;
// A repeating call with a tiny rate catches up at most this often per frame.
constexpr int kMaxCatchUp = 1000;
constexpr std::size_t kInitialCapacity = 128;
}  // namespace

DelayedCalls::DelayedCalls(TimeKeeper& time) : time_(time) {
  calls_.reserve(kInitialCapacity);
  due_.reserve(kInitialCapacity);
}

void DelayedCalls::Schedule(Behaviour& owner, std::string name, double delay_s, double repeat_s,
                            std::function<void()> call) {
  Call entry;
  entry.owner = &owner;
  entry.name = std::move(name);
  entry.due = time_.FrameScaledTime() + std::max(0.0, delay_s);
  entry.repeat = repeat_s > 0.0 ? repeat_s : 0.0;
  entry.sequence = next_sequence_++;
  entry.call = std::move(call);
  entry.live = true;
  ++owner.delayed_call_count_;
  calls_.push_back(std::move(entry));
}

void DelayedCalls::Drop(Call& call) {
  if (!call.live) return;
  call.live = false;
  --call.owner->delayed_call_count_;
  needs_compaction_ = true;
  // The function may be running right now (a call cancelling itself); it is released at
  // compaction, after the run.
}

void DelayedCalls::Cancel(const Behaviour& owner, std::string_view name) {
  for (Call& call : calls_) {
    if (call.live && call.owner == &owner && call.name == name) Drop(call);
  }
  if (!running_) Compact();
}

void DelayedCalls::CancelAll(const Behaviour& owner) {
  for (Call& call : calls_) {
    if (owner.delayed_call_count_ == 0) break;
    if (call.live && call.owner == &owner) Drop(call);
  }
  if (!running_) Compact();
}

bool DelayedCalls::IsPending(const Behaviour& owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return call.live && call.owner == &owner && call.name == name;
  });
}

bool DelayedCalls::IsPending(const Behaviour& owner) const {
  return owner.delayed_call_count_ > 0;
}

std::size_t DelayedCalls::Count() const {
  return static_cast<std::size_t>(
      std::count_if(calls_.begin(), calls_.end(), [](const Call& call) { return call.live; }));
}

void DelayedCalls::RunDue() {
  const double now = time_.FrameScaledTime();
  due_.clear();
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const Call& call = calls_[i];
    if (call.live && call.due <= now + kTimeTolerance) due_.push_back(i);
  }
  if (due_.empty()) return;
  std::sort(due_.begin(), due_.end(), [&](std::size_t a, std::size_t b) {
    if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
    return calls_[a].sequence < calls_[b].sequence;
  });

  running_ = true;
  for (const std::size_t index : due_) {
    for (int run = 0; run < kMaxCatchUp; ++run) {
      if (!calls_[index].live) break;
      // Calls may schedule more calls (the vector may grow), so the function is moved out
      // while it runs and the entry is found again by index afterwards.
      std::function<void()> fn = std::move(calls_[index].call);
      // A one-shot call is over once it starts: it no longer reads as pending while it runs,
      // and the same name may be scheduled again from inside it.
      const bool once = calls_[index].repeat <= 0.0;
      if (once) Drop(calls_[index]);
      fn();
      if (once) break;
      Call& after = calls_[index];
      if (!after.live) break;
      after.call = std::move(fn);
      after.due += after.repeat;
      if (after.due > now + kTimeTolerance) break;
    }
  }
  running_ = false;
  Compact();
}

void DelayedCalls::Compact() {
  if (!needs_compaction_) return;
  std::erase_if(calls_, [](const Call& call) { return !call.live; });
  needs_compaction_ = false;
}

}  // namespace engine
