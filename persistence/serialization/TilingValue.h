#pragma once

#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector2.h"

/// A texture tiling (x, y) as the road records store it.
struct TilingValue {
  float x = 0.0f;
  float y = 0.0f;

  [[nodiscard]] engine::Vector2 ToVector2() const { return {x, y}; }

  friend bool operator==(const TilingValue&, const TilingValue&) = default;
};

template <>
struct RecordType<TilingValue> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<TilingValue>& b) {
    b.Name("Plintor.TilingValue", kSceneEditorLibrary)
        .Member("x", &TilingValue::x)
        .Member("y", &TilingValue::y);
  }
};
