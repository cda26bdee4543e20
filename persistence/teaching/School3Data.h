#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "persistence/serialization/RecordType.h"
#include "persistence/teaching/TextIdPair.h"
#include "persistence/teaching/TextPair.h"

/// The school's Subject 3 settings. `{}` and reads are all zero; `InitDatas` sets the defaults.
struct School3Data {
  bool show_pedal{};
  bool countdown{};
  bool camera_follow{};  // the driver camera follows the steering
  bool exam_show_tip{};  // an exam shows the item tips as practice does
  bool gear_inc_limit{};
  bool gear_dec_limit{};
  std::int32_t total_time{};
  std::int32_t power_time{};
  float follow_speed{};
  /// Which operating-mistake checks run in Subject 3 (11 flags).
  std::vector<bool> detect_events;
  /// The school's fixed Subject 3 prompts, by index.
  std::optional<std::vector<TextIdPair>> speech_ids;

  /// detect_events all on but 1 and 2, total_time 10, power_time 3, follow_speed 50.
  void InitDatas();
};

template <>
struct RecordType<School3Data> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<School3Data>& b) {
    b.Name("Plintor.School3Data", kSceneEditorLibrary)
        .Member("show_pedal", &School3Data::show_pedal)
        .Member("countdown", &School3Data::countdown)
        .Member("camera_follow", &School3Data::camera_follow)
        .Member("exam_show_tip", &School3Data::exam_show_tip)
        .Member("gear_inc_limit", &School3Data::gear_inc_limit)
        .Member("gear_dec_limit", &School3Data::gear_dec_limit)
        .Member("total_time", &School3Data::total_time)
        .Member("power_time", &School3Data::power_time)
        .Member("follow_speed", &School3Data::follow_speed)
        .Member("detect_events", &School3Data::detect_events)
        .Member("speech_ids", &School3Data::speech_ids)
        .Knows<RecordList<TextPair>>();  // the prompt list of old files
  }
};
