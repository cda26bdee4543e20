/*
 * Carries the settings for objects placed along a road, along with a list of transforms, and
 * describes them to the serializer. It is stored on its own terms and also nested in FreeLayout.
 * The fields are plain values: nothing here checks ranges or links one field to another.
 */
#pragma once

#include <cstdint>

#include "persistence/serialization/LocalTransform.h"
#include "persistence/serialization/RecordList.h"
#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector3.h"
#include "roads/records/RoadRecordLibrary.h"

/// Objects laid along a road.
struct LayoutParam {
  std::int64_t prefab_id{};
  std::int32_t target_type{};
  std::int32_t along_axis{};
  std::int32_t axis_pivot{};
  float start_dis{};
  float end_dis{};
  float side_offset{};
  float height_offset{};
  float target_space{};
  // Both scale limits start at 0, not 1, so a record that is not filled in has an empty scale
  // range. Nothing here enforces that a minimum stays below its maximum.
  float min_scale{};
  float max_scale{};
  float min_angle{};
  float max_angle{};
  engine::Vector3 axis_scale{};
  // Stored along with the settings, so changing a setting does not by itself change these
  // transforms.
  RecordList<LocalTransform> builded_targets{};
};

template <>
struct RecordType<LayoutParam> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<LayoutParam>& b) {
    // Many members share the type float, so a name paired with the wrong one still compiles; check
    // both halves of a line when editing.
    b.Name("Pavio.DataType.LayoutParam", kRoadLibrary)
        .Member("prefab_id", &LayoutParam::prefab_id)
        .Member("target_type", &LayoutParam::target_type)
        .Member("along_axis", &LayoutParam::along_axis)
        .Member("axis_pivot", &LayoutParam::axis_pivot)
        .Member("start_dis", &LayoutParam::start_dis)
        .Member("end_dis", &LayoutParam::end_dis)
        .Member("side_offset", &LayoutParam::side_offset)
        .Member("height_offset", &LayoutParam::height_offset)
        .Member("target_space", &LayoutParam::target_space)
        .Member("min_scale", &LayoutParam::min_scale)
        .Member("max_scale", &LayoutParam::max_scale)
        .Member("min_angle", &LayoutParam::min_angle)
        .Member("max_angle", &LayoutParam::max_angle)
        .Member("axis_scale", &LayoutParam::axis_scale)
        .Member("builded_targets", &LayoutParam::builded_targets);
  }
};
