/*
 * Holds the settings of one manoeuvre and describes them to the record layer. The mirror poses are
 * stored inside the subject as values, while its fields are held by shared pointer, so a change
 * made through the pointer from GetFirstField reaches the subject's own field.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "persistence/serialization/RecordType.h"
#include "persistence/teaching/MirrorData.h"
#include "persistence/teaching/SubjectField.h"
#include "persistence/teaching/TeachingEnums.h"

/// One field manoeuvre of the teaching configuration.
struct SubjectData {
  // The braces on the scalar members start them at zero; without them a default-initialized
  // subject would hold indeterminate values.
  SubjectType subject_type{};
  MirrorData left_mirror;
  MirrorData right_mirror;
  bool completed{};  // runtime mark
  bool left_mirror_enable{};
  bool right_mirror_enable{};
  bool steer_follow_enable{};
  std::int32_t speech_id{};  // spoken when the car enters the start region
  std::int32_t start_trigger{};
  float steer_follow_speed{};
  // Order matters: GetFirstField hands out the entry at index 0.
  RecordList<std::shared_ptr<SubjectField>> subject_fields;

  /// The first field; null when there is none.
  [[nodiscard]] std::shared_ptr<SubjectField> GetFirstField() const;
};

template <>
struct RecordType<SubjectData> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  // Pairs each stored name with its member; a member added to the struct needs its own entry here
  // to be described.
  static void Describe(RecordBuilder<SubjectData>& b) {
    b.Name("Plintor.SubjectData", kSceneEditorLibrary)
        .Member("subject_type", &SubjectData::subject_type)
        .Member("left_mirror", &SubjectData::left_mirror)
        .Member("right_mirror", &SubjectData::right_mirror)
        .Member("completed", &SubjectData::completed)
        .Member("left_mirror_enable", &SubjectData::left_mirror_enable)
        .Member("right_mirror_enable", &SubjectData::right_mirror_enable)
        .Member("steer_follow_enable", &SubjectData::steer_follow_enable)
        .Member("speech_id", &SubjectData::speech_id)
        .Member("start_trigger", &SubjectData::start_trigger)
        .Member("steer_follow_speed", &SubjectData::steer_follow_speed)
        .Member("subject_fields", &SubjectData::subject_fields);
  }
};
