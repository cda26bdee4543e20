#pragma once

#include <cstdint>
#include <vector>

#include "native/pavio/pavio_bake.h"
#include "native/pavio/src/bake/BakeMath.h"

namespace pavio::bake {

/// One mesh piece being built: vertices relative to an origin, normals, UVs in metres and one
/// index list per side. Triangles are wound so that they face their vertices' normals.
class MeshBuilder {
 public:
  struct IndexList {
    std::int32_t side = -1;
    std::vector<std::int32_t> indices;
  };

  explicit MeshBuilder(V3 origin = {}) : origin_(origin) {}

  void Reset(V3 origin) {
    origin_ = origin;
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    lists_.clear();
  }
  std::int32_t AddVertex(V3 world, V3 normal, double u, double v);
  /// The list of side (created on first use).
  std::size_t List(std::int32_t side);
  /// A triangle facing `facing` (its winding is flipped when it would face away).
  void Triangle(std::size_t list, std::int32_t a, std::int32_t b, std::int32_t c, V3 facing);
  /// Two triangles over the quad a-b-c-d (in order around it).
  void Quad(std::size_t list, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, V3 facing) {
    Triangle(list, a, b, c, facing);
    Triangle(list, a, c, d, facing);
  }

  [[nodiscard]] bool Empty() const;
  [[nodiscard]] std::int32_t VertexCount() const { return static_cast<std::int32_t>(vertices_.size()); }
  [[nodiscard]] V3 World(std::int32_t index) const {
    const PavioVector3& v = vertices_[static_cast<std::size_t>(index)];
    return origin_ + FromFloat(v);
  }

  std::vector<PavioVector3>& Vertices() { return vertices_; }
  std::vector<PavioVector3>& Normals() { return normals_; }
  std::vector<PavioVector2>& Uvs() { return uvs_; }
  std::vector<IndexList>& Lists() { return lists_; }

 private:
  V3 origin_;
  std::vector<PavioVector3> vertices_;
  std::vector<PavioVector3> normals_;
  std::vector<PavioVector2> uvs_;
  std::vector<IndexList> lists_;
};

}  // namespace pavio::bake
