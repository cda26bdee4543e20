#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tween/TweenRecord.h"

namespace engine {

/// The tweens of one World, in reusable slots addressed by (index, generation): a handle to
/// a finished or killed tween reads as inactive, even after its slot was reused. Advancing
/// allocates nothing; new slots are made only when more tweens run at once than ever before.
/// Main thread only.
class TweenPool {
 public:
  /// Address of one tween.
  struct Slot {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
  };

  TweenPool();

  /// Stores record (in_use and generation are the pool's) and returns its slot.
  Slot Add(TweenRecord record);
  /// The live record at slot; null when it finished, was killed or never existed.
  [[nodiscard]] TweenRecord* Find(Slot slot);
  [[nodiscard]] const TweenRecord* Find(Slot slot) const;

  /// Advances every tween not made in frame `frame`, by unscaled_s when it ignores the time
  /// scale and by scaled_s otherwise. Tweens whose target is destroyed end without
  /// completing. Completion callbacks may create or kill tweens.
  void Advance(std::int64_t frame, double scaled_s, double unscaled_s);

  /// Ends the tween at slot; with complete it first jumps to its end value and then runs its
  /// completion callback. False when the slot is not live.
  bool Kill(Slot slot, bool complete);
  /// Kills the tweens of target, or, when target is a scene object, also those of its
  /// components. Returns how many ended.
  int KillTarget(const Object& target, bool complete);
  int KillAll(bool complete);
  [[nodiscard]] bool IsTweening(const Object& target) const;
  [[nodiscard]] int ActiveCount() const { return active_; }

 private:
  [[nodiscard]] static bool Matches(const TweenRecord& record, const Object& target, bool with_components);
  /// Advances one tween by seconds; returns false when it ended.
  bool Step(std::uint32_t index, double seconds);
  void Finish(std::uint32_t index, bool run_callback);
  void Release(std::uint32_t index);

  std::vector<TweenRecord> records_;
  std::vector<std::uint32_t> free_;
  int active_ = 0;
};

}  // namespace engine
