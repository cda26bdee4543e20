/*
 * Pairs two floats with their stored form: the conversions copy x and y unchanged, and the
 * RecordType specialisation names both fields for records.
 */
#pragma once

#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector2.h"

/// A 2-vector as the scene editor stores it (the UV preferences of placed objects).
struct PersistentVector2 {
  float x = 0.0f;
  float y = 0.0f;

  [[nodiscard]] engine::Vector2 ToVector2() const { return {x, y}; }
  [[nodiscard]] static PersistentVector2 FromVector2(const engine::Vector2& v) { return {v.x, v.y}; }

  // Exact comparison without tolerance, so a NaN component makes a value unequal to itself.
  friend bool operator==(const PersistentVector2&, const PersistentVector2&) = default;
};

template <>
struct RecordType<PersistentVector2> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<PersistentVector2>& b) {
    b.Name("Plintor.PersistentVector2", kSceneEditorLibrary)
        .Member("x", &PersistentVector2::x)
        .Member("y", &PersistentVector2::y);
  }
};
