/*
 * Gathers the vertices and per-side index lists of one piece, and drops or turns triangles as they
 * are added.
 */
#include "native/pavio/src/bake/MeshBuilder.h"

namespace pavio::bake {

std::int32_t MeshBuilder::AddVertex(V3 world, V3 normal, double u, double v) {
  // The origin is subtracted before narrowing to float, which keeps precision far from the world's
  // zero.
  vertices_.push_back(ToFloat(world - origin_));
  normals_.push_back(ToFloat(normal));
  uvs_.push_back({static_cast<float>(u), static_cast<float>(v)});
  return static_cast<std::int32_t>(vertices_.size() - 1);
}

std::size_t MeshBuilder::List(std::int32_t side) {
  for (std::size_t i = 0; i < lists_.size(); ++i) {
    if (lists_[i].side == side) return i;
  }
  lists_.push_back({side, {}});
  return lists_.size() - 1;
}

void MeshBuilder::Triangle(std::size_t list, std::int32_t a, std::int32_t b, std::int32_t c, V3 facing) {
  const V3 pa = FromFloat(vertices_[static_cast<std::size_t>(a)]);
  const V3 pb = FromFloat(vertices_[static_cast<std::size_t>(b)]);
  const V3 pc = FromFloat(vertices_[static_cast<std::size_t>(c)]);
  const V3 n = Cross(pb - pa, pc - pa);
  // The cross product is twice the area long, so triangles under about 5e-10 in area are dropped.
  if (Dot(n, n) < 1e-18) return;  // degenerate: nothing to draw or collide with
  auto& indices = lists_[list].indices;
  if (Dot(n, facing) >= 0.0) {
    indices.insert(indices.end(), {a, b, c});
  } else {
    indices.insert(indices.end(), {a, c, b});
  }
}

// Vertices alone do not count: a piece without triangles is empty.
bool MeshBuilder::Empty() const {
  for (const auto& list : lists_) {
    if (!list.indices.empty()) return false;
  }
  return true;
}

}  // namespace pavio::bake
