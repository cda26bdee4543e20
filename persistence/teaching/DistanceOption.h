#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"

/// One grade of a state's graded distances.
struct DistanceOption {
  std::string error_name;
  float distance{};
  float remind_delay{};     // seconds before the first reminder
  float remind_interval{};  // seconds between reminders
  std::int32_t remind_times{};
  std::int32_t error_action{};  // as in TriggerCond
  std::int32_t score{};
  std::int32_t reset_pos{};
  std::int32_t speech_id{};

  /// remind_delay 2, remind_interval 1, remind_times 2, error_action 2, score 10.
  DistanceOption() : remind_delay(2.0f), remind_interval(1.0f), remind_times(2), error_action(2), score(10) {}
  /// All zero: what a read starts from.
  explicit DistanceOption(ZeroInit) {}
};

template <>
struct RecordType<DistanceOption> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<DistanceOption>& b) {
    b.Name("Plintor.DistanceOption", kSceneEditorLibrary)
        .Member("error_name", &DistanceOption::error_name)
        .Member("distance", &DistanceOption::distance)
        .Member("remind_delay", &DistanceOption::remind_delay)
        .Member("remind_interval", &DistanceOption::remind_interval)
        .Member("remind_times", &DistanceOption::remind_times)
        .Member("error_action", &DistanceOption::error_action)
        .Member("score", &DistanceOption::score)
        .Member("reset_pos", &DistanceOption::reset_pos)
        .Member("speech_id", &DistanceOption::speech_id);
  }
};
