#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"
#include "persistence/teaching/TeachingEnums.h"

/// A test between a car part and a region. Distances in centimetres; all zero by default.
struct TriggerCond {
  TriggerPart trigger_part{};
  TriggerFunc trigger_func{};
  bool completed{};  // runtime mark: the condition has been met
  bool use_multi_dis{};
  float distance{};
  float distance_max{};
  float tolerance_max{};
  float tolerance_min{};
  /// 0 no deduction; 1 deduct the total score and reset the car; 2 deduct error_score, speak, go on.
  std::int32_t error_action{};
  /// 0 session start; 2 the subject's start region; other: the nearest earlier parking stop region.
  std::int32_t reset_pos{};
  std::int32_t error_score{};
  std::int32_t distance_score{};
  std::string error_name;
};

template <>
struct RecordType<TriggerCond> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<TriggerCond>& b) {
    b.Name("Plintor.TriggerCond", kSceneEditorLibrary)
        .Member("trigger_part", &TriggerCond::trigger_part)
        .Member("trigger_func", &TriggerCond::trigger_func)
        .Member("completed", &TriggerCond::completed)
        .Member("use_multi_dis", &TriggerCond::use_multi_dis)
        .Member("distance", &TriggerCond::distance)
        .Member("distance_max", &TriggerCond::distance_max)
        .Member("tolerance_max", &TriggerCond::tolerance_max)
        .Member("tolerance_min", &TriggerCond::tolerance_min)
        .Member("error_action", &TriggerCond::error_action)
        .Member("reset_pos", &TriggerCond::reset_pos)
        .Member("error_score", &TriggerCond::error_score)
        .Member("distance_score", &TriggerCond::distance_score)
        .Member("error_name", &TriggerCond::error_name);
  }
};
