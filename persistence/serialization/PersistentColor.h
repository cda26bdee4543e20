#pragma once

#include <cstddef>
#include <functional>

#include "persistence/serialization/RecordType.h"
#include "platform/math/Color.h"

/// A colour as the scene editor stores it. `serialized` is carried with the value but takes no
/// part in the colour, in equality or in the hash.
struct PersistentColor {
  bool serialized = false;
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  /// The engine colour (r, g, b, a).
  [[nodiscard]] engine::Color ToColor() const { return {r, g, b, a}; }

  /// Exact comparison of r, g, b and a.
  friend bool operator==(const PersistentColor& x, const PersistentColor& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
};

template <>
struct std::hash<PersistentColor> {
  /// Built from r, g, b and a, consistent with equality.
  std::size_t operator()(const PersistentColor& color) const noexcept;
};

template <>
struct RecordType<PersistentColor> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<PersistentColor>& b) {
    b.Name("Plintor.PersistentColor", kSceneEditorLibrary)
        .Member("serialized", &PersistentColor::serialized)
        .Member("r", &PersistentColor::r)
        .Member("g", &PersistentColor::g)
        .Member("b", &PersistentColor::b)
        .Member("a", &PersistentColor::a);
  }
};
