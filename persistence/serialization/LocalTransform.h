#pragma once

#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector3.h"

namespace engine {
class Transform;
}  // namespace engine

/// A placement relative to the parent: position, Euler angles in degrees (Z, then X, then Y)
/// and scale. Also what a stored placement component reads as.
struct LocalTransform {
  LocalTransform() = default;
  LocalTransform(const engine::Vector3& position, const engine::Vector3& rotation,
                 const engine::Vector3& scale)
      : position(position), rotation(rotation), scale(scale) {}
  /// The local position, local Euler angles and local scale of a scene object's placement.
  explicit LocalTransform(const engine::Transform& transform);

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
