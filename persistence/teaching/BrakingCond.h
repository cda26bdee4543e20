#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"

/// A braking condition bound to a scene object named with the prefix "刹车触发器".
struct BrakingCond {
  bool has_triggered{};          // runtime mark
  std::int32_t trigger{};        // the region; the key
  std::int32_t score{};          // points deducted
  std::int32_t notify_speech{};  // prompt when the region is reached
  std::int32_t failed_speech{};  // prompt when the braking fails
  float distance{};

  /// Removes both prompts from the speech registry (when set) and clears them: the
  /// condition is being removed.
  void NotifyRemove();

  friend bool operator==(const BrakingCond&, const BrakingCond&) = default;
};

template <>
struct RecordType<BrakingCond> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<BrakingCond>& b) {
    b.Name("Plintor.BrakingCond", kSceneEditorLibrary)
        .Member("has_triggered", &BrakingCond::has_triggered)
        .Member("trigger", &BrakingCond::trigger)
        .Member("score", &BrakingCond::score)
        .Member("notify_speech", &BrakingCond::notify_speech)
        .Member("failed_speech", &BrakingCond::failed_speech)
        .Member("distance", &BrakingCond::distance);
  }
};
