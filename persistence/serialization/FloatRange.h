#pragma once

#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector2.h"

/// A float range (x to y) as the road records store it.
struct FloatRange {
  float x = 0.0f;
  float y = 0.0f;

  [[nodiscard]] engine::Vector2 ToVector2() const { return {x, y}; }

  friend bool operator==(const FloatRange&, const FloatRange&) = default;
};

template <>
struct RecordType<FloatRange> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<FloatRange>& b) {
    b.Name("Plintor.FloatRange", kSceneEditorLibrary).Member("x", &FloatRange::x).Member("y", &FloatRange::y);
  }
};
