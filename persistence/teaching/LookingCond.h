#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"

/// The look points of a step; all zero by default.
struct LookingCond {
  bool enable{};             // the step has look points
  bool has_eye_setup{};      // apply the step's look position and rotation to the driver eye
  bool has_been_showed{};    // runtime mark
  std::int32_t show_side{};  // side of the look assist; 3 means none
  std::int32_t inner_point_id{};
  std::int32_t outter_point_id{};
  std::int32_t notify_trigger{};   // region that triggers the look prompt
  std::int32_t when_inner_hide{};  // 1 keeps the inner point shown while the look points are hidden
  std::int32_t when_outer_hide{};
  std::int32_t speech_id{};  // look prompt

  friend bool operator==(const LookingCond&, const LookingCond&) = default;
};

template <>
struct RecordType<LookingCond> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<LookingCond>& b) {
    b.Name("Plintor.LookingCond", kSceneEditorLibrary)
        .Member("enable", &LookingCond::enable)
        .Member("has_eye_setup", &LookingCond::has_eye_setup)
        .Member("has_been_showed", &LookingCond::has_been_showed)
        .Member("show_side", &LookingCond::show_side)
        .Member("inner_point_id", &LookingCond::inner_point_id)
        .Member("outter_point_id", &LookingCond::outter_point_id)
        .Member("notify_trigger", &LookingCond::notify_trigger)
        .Member("when_inner_hide", &LookingCond::when_inner_hide)
        .Member("when_outer_hide", &LookingCond::when_outer_hide)
        .Member("speech_id", &LookingCond::speech_id);
  }
};
