#pragma once

#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector3.h"

/// A placement relative to the parent: position, Euler angles in degrees (Z, then X, then Y)
/// and scale. Also what a stored placement component reads as.
struct LocalTransform {
  engine::Vector3 position;
  engine::Vector3 rotation;
  engine::Vector3 scale;

  friend bool operator==(const LocalTransform&, const LocalTransform&) = default;
};

template <>
struct RecordType<LocalTransform> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<LocalTransform>& b) {
    b.Name("Plintor.LocalTransform", kSceneEditorLibrary)
        .Member("position", &LocalTransform::position)
        .Member("rotation", &LocalTransform::rotation)
        .Member("scale", &LocalTransform::scale);
  }
};
