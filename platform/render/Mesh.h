#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace engine {

/// Triangle geometry: per-vertex attributes and one index list per sub-mesh (each sub-mesh
/// is drawn with the material of the same slot). Shared by std::shared_ptr between mesh
/// filters, skinned renderers and mesh colliders; the holders never copy it implicitly.
///
/// Invariants: every optional attribute list is empty or holds exactly VertexCount()
/// entries; every index of every sub-mesh is below VertexCount(); each index list holds a
/// multiple of three entries. Triangles wind clockwise seen from their front side.
class Mesh : public Object {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}
  /// A new mesh with the same geometry and name and a fresh identity.
  Mesh(const Mesh& other) = default;

  [[nodiscard]] const std::string& Name() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }

  /// Marks a mesh generated at run time that scene saving must skip.
  [[nodiscard]] bool DontSave() const { return dont_save_; }
  void SetDontSave(bool dont_save) { dont_save_ = dont_save; }

  [[nodiscard]] int VertexCount() const { return static_cast<int>(vertices_.size()); }
  [[nodiscard]] const std::vector<Vector3>& Vertices() const { return vertices_; }
  /// Replaces the positions (local space, metres) and recalculates the bounds. Optional
  /// attributes of another length are resized to match (new entries zero). Refused (false,
  /// logged, nothing changed) when a sub-mesh index would point past the new vertex list.
  [[nodiscard]] bool SetVertices(std::vector<Vector3> vertices);

  [[nodiscard]] const std::vector<Vector3>& Normals() const { return normals_; }
  [[nodiscard]] const std::vector<Vector4>& Tangents() const { return tangents_; }
  [[nodiscard]] const std::vector<Vector2>& Uv() const { return uv_; }
  [[nodiscard]] const std::vector<Vector2>& Uv2() const { return uv2_; }
  [[nodiscard]] const std::vector<Color>& Colors() const { return colors_; }
  /// Each setter takes an empty list (attribute absent) or exactly VertexCount() entries;
  /// any other length is refused with a log line and false.
  [[nodiscard]] bool SetNormals(std::vector<Vector3> normals);
  [[nodiscard]] bool SetTangents(std::vector<Vector4> tangents);
  [[nodiscard]] bool SetUv(std::vector<Vector2> uv);
  [[nodiscard]] bool SetUv2(std::vector<Vector2> uv2);
  [[nodiscard]] bool SetColors(std::vector<Color> colors);

  [[nodiscard]] int SubMeshCount() const { return static_cast<int>(sub_meshes_.size()); }
  /// Grows with empty index lists or drops the trailing ones; negative counts read as 0.
  void SetSubMeshCount(int count);
  /// Index list of one sub-mesh; an empty list for an index outside 0..SubMeshCount()-1.
  [[nodiscard]] const std::vector<std::int32_t>& GetTriangles(int sub_mesh) const;
  /// Every sub-mesh's indices, concatenated in sub-mesh order.
  [[nodiscard]] std::vector<std::int32_t> Triangles() const;
  /// Replaces the indices of one existing sub-mesh. Untrusted data: a count that is not a
  /// multiple of three, an index outside 0..VertexCount()-1 or a sub-mesh outside
  /// 0..SubMeshCount()-1 is refused with a log line and false, changing nothing.
  [[nodiscard]] bool SetTriangles(std::vector<std::int32_t> indices, int sub_mesh,
                                  bool calculate_bounds = true);
  /// Makes the mesh one sub-mesh holding indices (same checks as above).
  [[nodiscard]] bool SetTriangles(std::vector<std::int32_t> indices);

  /// Local-space box around every vertex (zero for an empty mesh).
  [[nodiscard]] const Bounds& GetBounds() const { return bounds_; }
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
  void RecalculateBounds();
  /// Vertex normals from the triangles of all sub-meshes: each vertex takes the normalised
  /// sum of the (area-weighted) normals of the triangles that use it; vertices used by no
  /// triangle, or only by degenerate ones, get zero. Vertices are not merged by position.
  void RecalculateNormals();
  /// Drops vertices, attributes and indices (one empty sub-mesh remains) and zeroes the
  /// bounds. The name and the don't-save mark stay.
  void Clear();

  /// Grows with every change of the geometry, so a back end knows when to upload again.
  [[nodiscard]] std::uint64_t Revision() const { return revision_; }

 private:
  template <class T>
  bool SetAttribute(std::vector<T>& target, std::vector<T> values, const char* what);
  bool IndicesValid(std::span<const std::int32_t> indices, std::size_t vertex_count,
                    const char* context) const;

  std::string name_;
  bool dont_save_ = false;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Vector2> uv_;
  std::vector<Vector2> uv2_;
  std::vector<Color> colors_;
  std::vector<std::vector<std::int32_t>> sub_meshes_ = std::vector<std::vector<std::int32_t>>(1);
  Bounds bounds_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
