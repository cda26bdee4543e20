#include "platform/tween/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenAccess.h"

namespace engine {
namespace {

constexpr std::size_t kInitialCapacity = 64;
// Durations arrive as float (0.2f is a hair above 0.2) while frame deltas add up in double,
// so a cycle counts as done within float precision of its length.
constexpr double kCycleEpsilon = 1e-6;

void CaptureStart(TweenRecord& record) {
  if (record.started) return;
  record.started = true;
  record.start = TweenAccess::Read(record);
  // Axes the tween does not drive end where they start.
  float* start = &record.start.x;
  float* end = &record.end.x;
  for (int axis = 0; axis < 4; ++axis) {
    if ((record.axis_mask & (1u << axis)) == 0) end[axis] = start[axis];
  }
}

/// Progress of the cycle that holds `elapsed`, mirrored on the backward cycles of a yoyo.
float CycleProgress(const TweenRecord& record, double elapsed, int cycle) {
  const double local = elapsed - static_cast<double>(cycle) * record.duration;
  const float t = std::max(0.0f, static_cast<float>(local / record.duration));
  const bool backward = record.loop_type == LoopType::Yoyo && (cycle % 2) == 1;
  return backward ? 1.0f - t : t;
}

/// Progress at the end of the last cycle: the end value, or the start after an even yoyo.
float FinalProgress(const TweenRecord& record) {
  if (record.loops < 0) return 1.0f;
  const bool ends_backward = record.loop_type == LoopType::Yoyo && (record.loops % 2) == 0;
  return ends_backward ? 0.0f : 1.0f;
}

}  // namespace

TweenPool::TweenPool() {
  records_.reserve(kInitialCapacity);
  free_.reserve(kInitialCapacity);
}

TweenPool::Slot TweenPool::Add(TweenRecord record) {
  std::uint32_t index = 0;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(records_.size());
    records_.emplace_back();
  }
  const std::uint32_t generation = records_[index].generation;
  record.generation = generation;
  record.in_use = true;
  records_[index] = std::move(record);
  ++active_;
  return {index, generation};
}

TweenRecord* TweenPool::Find(Slot slot) {
  if (slot.index >= records_.size()) return nullptr;
  TweenRecord& record = records_[slot.index];
  return (record.in_use && record.generation == slot.generation) ? &record : nullptr;
}

const TweenRecord* TweenPool::Find(Slot slot) const {
  return const_cast<TweenPool*>(this)->Find(slot);
}

void TweenPool::Advance(std::int64_t frame, double scaled_s, double unscaled_s) {
  // Indices, not iterators: callbacks may add tweens and so grow the vector.
  for (std::uint32_t index = 0; index < records_.size(); ++index) {
    TweenRecord& record = records_[index];
    if (!record.in_use || record.paused || record.created_frame == frame) continue;
    if (record.needs_target && !record.target) {
      Release(index);
      continue;
    }
    Step(index, record.ignore_time_scale ? unscaled_s : scaled_s);
  }
}

bool TweenPool::Step(std::uint32_t index, double seconds) {
  TweenRecord& record = records_[index];
  if (record.delay_elapsed < record.delay) {
    record.delay_elapsed += seconds;
    if (record.delay_elapsed < record.delay) return true;
    // The part of this frame beyond the delay already counts as play time.
    seconds = record.delay_elapsed - record.delay;
  }
  CaptureStart(record);
  record.elapsed += seconds;
  if (record.duration <= 0.0) {
    Finish(index, true);
    return false;
  }
  const int cycle = static_cast<int>(std::floor(record.elapsed / record.duration + kCycleEpsilon));
  if (record.loops >= 0 && cycle >= record.loops) {
    Finish(index, true);
    return false;
  }
  TweenAccess::Apply(record, Easing::Evaluate(record.ease, CycleProgress(record, record.elapsed, cycle)));
  return true;
}

void TweenPool::Finish(std::uint32_t index, bool run_callback) {
  TweenRecord& record = records_[index];
  CaptureStart(record);
  TweenAccess::Apply(record, Easing::Evaluate(record.ease, FinalProgress(record)));
  // Moved out before the slot is released: the callback may reuse the slot or grow the pool.
  std::function<void()> callback = std::move(record.on_complete);
  Release(index);
  if (run_callback && callback) callback();
}

void TweenPool::Release(std::uint32_t index) {
  TweenRecord& record = records_[index];
  record.in_use = false;
  ++record.generation;
  record.target.Reset();
  record.getter = nullptr;
  record.setter = nullptr;
  record.on_complete = nullptr;
  free_.push_back(index);
  --active_;
}

bool TweenPool::Kill(Slot slot, bool complete) {
  if (Find(slot) == nullptr) return false;
  if (complete && (!records_[slot.index].needs_target || records_[slot.index].target)) {
    Finish(slot.index, true);
  } else {
    Release(slot.index);
  }
  return true;
}

bool TweenPool::Matches(const TweenRecord& record, const Object& target, bool with_components) {
  if (!record.in_use) return false;
  if (record.target.Get() == &target) return true;
  return with_components && record.owner_id == target.InstanceId();
}

int TweenPool::KillTarget(const Object& target, bool complete) {
  const bool with_components = dynamic_cast<const SceneObject*>(&target) != nullptr;
  int killed = 0;
  for (std::uint32_t index = 0; index < records_.size(); ++index) {
    if (!Matches(records_[index], target, with_components)) continue;
    if (Kill({index, records_[index].generation}, complete)) ++killed;
  }
  return killed;
}

int TweenPool::KillAll(bool complete) {
  int killed = 0;
  for (std::uint32_t index = 0; index < records_.size(); ++index) {
    if (!records_[index].in_use) continue;
    if (Kill({index, records_[index].generation}, complete)) ++killed;
  }
  return killed;
}

bool TweenPool::IsTweening(const Object& target) const {
  const bool with_components = dynamic_cast<const SceneObject*>(&target) != nullptr;
  for (const TweenRecord& record : records_) {
    if (Matches(record, target, with_components) && (!record.needs_target || record.target)) return true;
  }
  return false;
}

}  // namespace engine
