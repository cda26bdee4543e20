#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Mesh;
}

/// Collects a decal's triangles in decal space, merging vertices closer than 0.01, and
/// writes them into a mesh. Empty between builds.
class MeshBuilder {
 public:
  static constexpr float kMergeDistance = 0.01f;

  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector3> normals;
  std::vector<engine::Vector2> texCoords;
  std::vector<std::int32_t> indices;

  /// Adds a convex polygon as a fan around its first vertex. rect: the sprite's rectangle
  /// in 0..1 texture space; face_up maps z (else y) to v.
  void AddPolygon(std::span<const engine::Vector3> polygon, const engine::Vector3& normal,
                  const engine::Rect& rect, bool face_up);
  /// The index of a vertex within 0.01 of vertex (its normal averaged in), else of a new one.
  int AddVertex(const engine::Vector3& vertex, const engine::Vector3& normal, const engine::Rect& rect,
                bool face_up);
  /// The first vertex closer than 0.01; -1 when none.
  [[nodiscard]] int FindVertex(const engine::Vector3& vertex) const;
  /// Moves every vertex along its normal by distance (metres).
  void Push(float distance);
  /// Clears mesh and, when triangles were collected, fills it; the builder is empty after.
  void ToMesh(engine::Mesh& mesh);
  void Clear();
};
