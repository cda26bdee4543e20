#pragma once

#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector2.h"

/// A texture offset and tiling pair.
struct UVParam {
  float offset = 0.0f;
  float tiling = 0.0f;

  /// x becomes `offset`, y becomes `tiling`.
  [[nodiscard]] static UVParam FromVector2(const engine::Vector2& v) { return {v.x, v.y}; }

  friend bool operator==(const UVParam&, const UVParam&) = default;
};

template <>
struct RecordType<UVParam> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<UVParam>& b) {
    b.Name("Plintor.UVParam", kSceneEditorLibrary)
        .Member("offset", &UVParam::offset)
        .Member("tiling", &UVParam::tiling);
  }
};
