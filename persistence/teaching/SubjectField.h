#pragma once

#include <cstdint>

#include "persistence/serialization/RecordType.h"
#include "persistence/teaching/ObjectSequence.h"
#include "persistence/teaching/TeachingStep.h"

/// One field of a subject (for instance one bay) with its steps.
struct SubjectField {
  bool completed{};  // runtime mark
  bool place_ai{};   // parked cars are placed in the field's bound area
  bool hidden{};
  std::int32_t enter_trigger{};  // region whose entry activates the field
  std::int32_t leave_trigger{};
  std::int32_t bind_area_id{};
  std::int32_t usage_tag{};  // 0 both gearboxes; 1 manual only; 2 automatic only
  RecordList<std::int32_t> binded_entities;
  /// Entries that are TeachingStep records are the field's steps, in order.
  ObjectSequence steps;
};

template <>
struct RecordType<SubjectField> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<SubjectField>& b) {
    b.Name("Plintor.SubjectField", kSceneEditorLibrary)
        .Member("completed", &SubjectField::completed)
        .Member("place_ai", &SubjectField::place_ai)
        .Member("hidden", &SubjectField::hidden)
        .Member("enter_trigger", &SubjectField::enter_trigger)
        .Member("leave_trigger", &SubjectField::leave_trigger)
        .Member("bind_area_id", &SubjectField::bind_area_id)
        .Member("usage_tag", &SubjectField::usage_tag)
        .Member("binded_entities", &SubjectField::binded_entities)
        .Member("steps", &SubjectField::steps)
        .Knows<TeachingStep>();
  }
};
