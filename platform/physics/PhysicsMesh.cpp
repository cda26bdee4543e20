/*
 * Checks mesh data and returns the first problem found as text, or an empty string.
 */
#include "platform/physics/PhysicsMesh.h"

#include <cmath>

namespace engine {

std::string PhysicsMesh::Validate() const {
  if (indices.size() % 3 != 0) {
    return "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
  }
  // The size limits come before the loops, so oversized data is refused without being scanned.
  if (TriangleCount() > kMaxTriangles) {
    return std::to_string(TriangleCount()) + " triangles exceed the limit of " +
           std::to_string(kMaxTriangles);
  }
  if (vertices.size() > kMaxVertices) {
    return std::to_string(vertices.size()) + " vertices exceed the limit of " + std::to_string(kMaxVertices);
  }
  for (const Vector3& v : vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      return "a vertex is not a finite number";
    }
  }
  const auto count = static_cast<long long>(vertices.size());
  for (const int index : indices) {
    // With 4 vertices, 0 to 3 pass and 4 is refused; an empty vertex list refuses any index.
    if (index < 0 || index >= count) {
      return "index " + std::to_string(index) + " is outside the " + std::to_string(count) + " vertices";
    }
  }
  return {};
}

}  // namespace engine
