/*
 * Declares a scene's ground record and the names its fields are stored under.
 */
#pragma once

#include <cstdint>
#include <string>

#include "persistence/serialization/RecordType.h"
#include "platform/math/Rect.h"

/// Ground settings of a scene; stored, not interpreted.
struct GroundData {
  // The braces zero the numbers of a default-made value; bounds relies on Rect's own default.
  std::int32_t materialID{};
  float height{};
  float textureTiling{};
  engine::Rect bounds;

  friend bool operator==(const GroundData&, const GroundData&) = default;
};

template <>
struct RecordType<GroundData> {
  // As a value record it is written inline in its owner, not queued behind a reference.
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<GroundData>& b) {
    b.Name("Plintor.GroundData", kSceneEditorLibrary)
        .Member("materialID", &GroundData::materialID)
        .Member("height", &GroundData::height)
        .Member("textureTiling", &GroundData::textureTiling)
        .Member("bounds", &GroundData::bounds);
  }
};
