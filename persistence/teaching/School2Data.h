#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "persistence/serialization/RecordType.h"
#include "persistence/teaching/ExamCondition.h"
#include "persistence/teaching/PracticeCond.h"
#include "persistence/teaching/TextIdPair.h"

/// The school's Subject 2 settings. `{}` and reads are all zero; `InitDatas` sets the
/// defaults. Speeds in m/s, distances in centimetres, times in seconds.
struct School2Data {
  PracticeCond practice_cond;
  ExamCondition exam_condition;
  bool light_auto_off{};
  bool show_pedal{};
  std::int32_t stall_score{};  // 0 switches the stall deduction off
  std::int32_t stop_score{};
  std::int32_t slip_score{};
  std::int32_t brake_score{};
  std::int32_t light_off_score{};
  float steer_angle{};  // degrees
  float slip_min_dis{};
  float slip_max_dis{};
  float show_result_time{};
  float start_delay_time{};
  float stop_check_time{};
  float min_start_velo{};
  float min_stop_velo{};
  float min_stop_time{};
  float light_off_time{};
  float light_off_dis{};
  /// Scene objects deactivated when the scene's objects are loaded.
  std::optional<RecordList<std::int32_t>> hidden_fields;
  /// The school's fixed Subject 2 prompts, by index.
  std::optional<std::vector<TextIdPair>> speech_ids;

  /// Sets the defaults of every field but the exam condition, the flag show_pedal, the
  /// light-off score and the two lists (kept as they are).
  void InitDatas();
};

template <>
struct RecordType<School2Data> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<School2Data>& b) {
    b.Name("Plintor.School2Data", kSceneEditorLibrary)
        .Member("practice_cond", &School2Data::practice_cond)
        .Member("exam_condition", &School2Data::exam_condition)
        .Member("light_auto_off", &School2Data::light_auto_off)
        .Member("show_pedal", &School2Data::show_pedal)
        .Member("stall_score", &School2Data::stall_score)
        .Member("stop_score", &School2Data::stop_score)
        .Member("slip_score", &School2Data::slip_score)
        .Member("brake_score", &School2Data::brake_score)
        .Member("light_off_score", &School2Data::light_off_score)
        .Member("steer_angle", &School2Data::steer_angle)
        .Member("slip_min_dis", &School2Data::slip_min_dis)
        .Member("slip_max_dis", &School2Data::slip_max_dis)
        .Member("show_result_time", &School2Data::show_result_time)
        .Member("start_delay_time", &School2Data::start_delay_time)
        .Member("stop_check_time", &School2Data::stop_check_time)
        .Member("min_start_velo", &School2Data::min_start_velo)
        .Member("min_stop_velo", &School2Data::min_stop_velo)
        .Member("min_stop_time", &School2Data::min_stop_time)
        .Member("light_off_time", &School2Data::light_off_time)
        .Member("light_off_dis", &School2Data::light_off_dis)
        .Member("hidden_fields", &School2Data::hidden_fields)
        .Member("speech_ids", &School2Data::speech_ids);
  }
};
