/*
 * Stores the settings of one marking line as flat values and describes them by name; CrossData
 * keeps a list of these.
 */
#pragma once

#include <cstdint>

#include "persistence/serialization/RecordType.h"
#include "roads/records/RoadRecordLibrary.h"

/// Marking settings inside a crossing.
struct LineTarget {
  bool dash_line{};
  float radius{};
  float texture_offset{};
  float height_offset{};
  // 64 bits wide like CrossData's inner_mat_id; a narrower copy could lose part of the id.
  std::int64_t material_id{};
};

template <>
struct RecordType<LineTarget> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<LineTarget>& b) {
    b.Name("Pavio.DataType.LineTarget", kRoadLibrary)
        .Member("dash_line", &LineTarget::dash_line)
        .Member("radius", &LineTarget::radius)
        .Member("texture_offset", &LineTarget::texture_offset)
        .Member("height_offset", &LineTarget::height_offset)
        .Member("material_id", &LineTarget::material_id);
  }
};
