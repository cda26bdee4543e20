/*
 * Bundles a material reference with its colour, brightness, rotation and texture placement, and
 * describes them under their stored names. The same record serves roads, crossings and lines.
 */
#pragma once

#include <cstdint>

#include "persistence/serialization/FloatRange.h"
#include "persistence/serialization/PersistentColor.h"
#include "persistence/serialization/RecordType.h"
#include "persistence/serialization/TilingValue.h"
#include "roads/records/RoadRecordLibrary.h"

/// One material setting of a road, crossing or line; material_id 0 means none (the slot's default applies).
struct RoadMaterial {
  // A new record starts at 0 and so names no material; test for 0 before looking the id up.
  std::int64_t material_id{};
  PersistentColor color{};
  float brightness{};
  float rotation{};
  TilingValue tex_scale{};
  FloatRange tex_offset{};
};

template <>
struct RecordType<RoadMaterial> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<RoadMaterial>& b) {
    b.Name("Pavio.DataType.RoadMaterial", kRoadLibrary)
        .Member("material_id", &RoadMaterial::material_id)
        .Member("color", &RoadMaterial::color)
        .Member("brightness", &RoadMaterial::brightness)
        .Member("rotation", &RoadMaterial::rotation)
        .Member("tex_scale", &RoadMaterial::tex_scale)
        .Member("tex_offset", &RoadMaterial::tex_offset);
  }
};
