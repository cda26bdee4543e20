#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "persistence/serialization/RecordType.h"
#include "persistence/teaching/DistanceOption.h"
#include "persistence/teaching/ObjectSequence.h"
#include "persistence/teaching/TriggerCond.h"

/// One state of a step: an extra region with its own rule, typically a boundary line.
struct TeachingState {
  bool remind_user{};
  std::int32_t trigger_id{};
  std::int32_t remind_times{};
  std::int32_t trigger_show_when{};
  std::int32_t trigger_show_by{};
  std::int32_t trigger_hide_by{};
  std::int32_t speech_id{};
  float trigger_show_dis{};  // metres
  float trigger_hide_dis{};  // metres
  float remind_delay{};      // seconds after the step starts
  float remind_interval{};   // seconds
  std::string error_name;
  std::shared_ptr<TriggerCond> condition;
  /// Entries that are DistanceOption records are the graded distances.
  ObjectSequence distance_options;

  /// remind_times 2, remind_interval 2, a condition with distance 30 and reset_pos 1.
  TeachingState();
  /// All zero: what a read starts from.
  explicit TeachingState(ZeroInit) {}

  /// `error_name`, or the empty text.
  [[nodiscard]] std::string GetErrorName() const { return error_name; }
};

template <>
struct RecordType<TeachingState> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<TeachingState>& b) {
    b.Name("Plintor.TeachingState", kSceneEditorLibrary)
        .Member("remind_user", &TeachingState::remind_user)
        .Member("trigger_id", &TeachingState::trigger_id)
        .Member("remind_times", &TeachingState::remind_times)
        .Member("trigger_show_when", &TeachingState::trigger_show_when)
        .Member("trigger_show_by", &TeachingState::trigger_show_by)
        .Member("trigger_hide_by", &TeachingState::trigger_hide_by)
        .Member("speech_id", &TeachingState::speech_id)
        .Member("trigger_show_dis", &TeachingState::trigger_show_dis)
        .Member("trigger_hide_dis", &TeachingState::trigger_hide_dis)
        .Member("remind_delay", &TeachingState::remind_delay)
        .Member("remind_interval", &TeachingState::remind_interval)
        .Member("error_name", &TeachingState::error_name)
        .Member("condition", &TeachingState::condition)
        .Member("distance_options", &TeachingState::distance_options)
        .Knows<DistanceOption>();
  }
};
