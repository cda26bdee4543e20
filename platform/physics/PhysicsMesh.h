#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

/// Geometry for a MeshCollider: vertex positions in the object's local space and a
/// triangle list (three indices per triangle, front faces wound so that
/// cross(b - a, c - a) points outward). Immutable once handed to a collider; colliders
/// share it through std::shared_ptr<const PhysicsMesh>.
struct PhysicsMesh {
  /// Upper bound of triangles one collider accepts (the collision tree indexes triangles
  /// in 21 bits).
  static constexpr std::size_t kMaxTriangles = (std::size_t{1} << 21) - 1;
  /// Upper bound of vertices one collider accepts.
  static constexpr std::size_t kMaxVertices = std::size_t{1} << 24;

  std::vector<Vector3> vertices;
  std::vector<int> indices;

  [[nodiscard]] std::size_t TriangleCount() const { return indices.size() / 3; }
  /// Empty when the data can be used; otherwise what is wrong with it (for a log line):
  /// a ragged index list, an index out of range, a non-finite vertex, or too much data.
  [[nodiscard]] std::string Validate() const;
};

}  // namespace engine
