#pragma once

#include <cstdint>

#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector3.h"

/// A free-standing look point, bound to a scene object named with the prefix "看点触发器".
struct LookingCond2 {
  bool has_eye_setup{};      // apply eye_position and eye_rotation to the driver eye
  bool has_been_showed{};    // runtime mark
  std::int32_t show_side{};  // side of the look assist; 3 means none
  std::int32_t inner_point_id{};
  std::int32_t outter_point_id{};
  std::int32_t start_trigger{};  // the region that starts it; the key
  std::int32_t end_trigger{};
  std::int32_t speech_id{};
  engine::Vector3 eye_position;  // driver-eye local position
  engine::Vector3 eye_rotation;  // driver-eye local Euler angles, degrees

  /// Removes the prompt from the speech registry (when set) and clears it.
  void NotifyRemove();

  friend bool operator==(const LookingCond2&, const LookingCond2&) = default;
};

template <>
struct RecordType<LookingCond2> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<LookingCond2>& b) {
    b.Name("Plintor.LookingCond2", kSceneEditorLibrary)
        .Member("has_eye_setup", &LookingCond2::has_eye_setup)
        .Member("has_been_showed", &LookingCond2::has_been_showed)
        .Member("show_side", &LookingCond2::show_side)
        .Member("inner_point_id", &LookingCond2::inner_point_id)
        .Member("outter_point_id", &LookingCond2::outter_point_id)
        .Member("start_trigger", &LookingCond2::start_trigger)
        .Member("end_trigger", &LookingCond2::end_trigger)
        .Member("speech_id", &LookingCond2::speech_id)
        .Member("eye_position", &LookingCond2::eye_position)
        .Member("eye_rotation", &LookingCond2::eye_rotation);
  }
};
