/*
 * Carries the edge settings of one road side as a plain value, from its material and placement to
 * its texture numbers, and describes them under their stored names.
 */
#pragma once

#include <cstdint>

#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector2.h"
#include "roads/records/RoadRecordLibrary.h"
#include "roads/records/SideId.h"

/// Per-side edge parameters of a road; carried, not read.
struct RoadSidePara {
  SideId ID{};
  // Sixty-four bits wide, like the id in RoadMaterial; narrowing it could cut off large ids.
  std::int64_t material_id{};
  float rotate_angle{};
  float side_offset{};
  float side_width{};
  float brightness{};
  engine::Vector2 tex_ratio{};
  engine::Vector2 uvh_range{};
};

template <>
struct RecordType<RoadSidePara> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  // A field that nothing reads still needs its entry here, since this list is what links it to the
  // stored data.
  static void Describe(RecordBuilder<RoadSidePara>& b) {
    b.Name("Pavio.DataType.RoadSidePara", kRoadLibrary)
        .Member("ID", &RoadSidePara::ID)
        .Member("material_id", &RoadSidePara::material_id)
        .Member("rotate_angle", &RoadSidePara::rotate_angle)
        .Member("side_offset", &RoadSidePara::side_offset)
        .Member("side_width", &RoadSidePara::side_width)
        .Member("brightness", &RoadSidePara::brightness)
        .Member("tex_ratio", &RoadSidePara::tex_ratio)
        .Member("uvh_range", &RoadSidePara::uvh_range);
  }
};
