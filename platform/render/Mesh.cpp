/*
 * Stores vertices, per-vertex attributes and triangle lists, and keeps them consistent: an
 * attribute is either empty or as long as vertices_, and each index points at an existing vertex.
 * Setters that return bool check their input before changing anything; a refused call logs an
 * error, returns false and leaves the mesh as it was. Vertices therefore go in before attributes
 * and triangles. Changes made here raise revision_, except that RecalculateBounds leaves this to
 * its callers.
 */
#include "platform/render/Mesh.h"

#include <string>

#include "platform/base/Log.h"

namespace engine {

template <class T>
bool Mesh::SetAttribute(std::vector<T>& target, std::vector<T> values, const char* what) {
  // An empty list passes for any vertex count and removes the attribute.
  if (!values.empty() && values.size() != vertices_.size()) {
    Log::Error(std::string("Mesh '") + name_ + "': " + what + " has " + std::to_string(values.size()) +
               " entries for " + std::to_string(vertices_.size()) + " vertices; not set");
    return false;
  }
  target = std::move(values);
  ++revision_;
  return true;
}

// Takes the vertex count as a parameter because SetVertices checks the existing triangles against
// the new count, before vertices_ changes.
bool Mesh::IndicesValid(std::span<const std::int32_t> indices, std::size_t vertex_count,
                        const char* context) const {
  if (indices.size() % 3 != 0) {
    Log::Error(std::string("Mesh '") + name_ + "': " + context + ": " + std::to_string(indices.size()) +
               " indices is not a whole number of triangles");
    return false;
  }
  for (const std::int32_t index : indices) {
    // With 4 vertices, indices 0 to 3 pass, while -1 and 4 are refused.
    if (index < 0 || static_cast<std::size_t>(index) >= vertex_count) {
      Log::Error(std::string("Mesh '") + name_ + "': " + context + ": index " + std::to_string(index) +
                 " is outside the " + std::to_string(vertex_count) + " vertices");
      return false;
    }
  }
  return true;
}

bool Mesh::SetVertices(std::vector<Vector3> vertices) {
  for (const auto& indices : sub_meshes_) {
    // Shrinking from 4 vertices to 3 fails while any triangle still uses index 3; clear or replace
    // the triangles first.
    if (!IndicesValid(indices, vertices.size(), "SetVertices")) return false;
  }
  vertices_ = std::move(vertices);
  const std::size_t count = vertices_.size();
  const auto fit = [count](auto& attribute) {
    // Empty attributes stay empty; the others are cut, or padded with default values, to the new
    // vertex count.
    if (!attribute.empty()) attribute.resize(count);
  };
  fit(normals_);
  fit(tangents_);
  fit(uv_);
  fit(uv2_);
  fit(colors_);
  RecalculateBounds();
  ++revision_;
  return true;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
  return SetAttribute(normals_, std::move(normals), "normals");
}
bool Mesh::SetTangents(std::vector<Vector4> tangents) {
  return SetAttribute(tangents_, std::move(tangents), "tangents");
}
bool Mesh::SetUv(std::vector<Vector2> uv) {
  return SetAttribute(uv_, std::move(uv), "uv");
}
bool Mesh::SetUv2(std::vector<Vector2> uv2) {
  return SetAttribute(uv2_, std::move(uv2), "uv2");
}
bool Mesh::SetColors(std::vector<Color> colors) {
  return SetAttribute(colors_, std::move(colors), "colors");
}

void Mesh::SetSubMeshCount(int count) {
  // A negative count acts as 0. Shrinking drops the last triangle lists, growing adds empty ones.
  sub_meshes_.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
  ++revision_;
}

const std::vector<std::int32_t>& Mesh::GetTriangles(int sub_mesh) const {
  // Static, so the returned reference outlives the call.
  static const std::vector<std::int32_t> kNone;
  if (sub_mesh < 0 || sub_mesh >= SubMeshCount()) return kNone;
  return sub_meshes_[static_cast<std::size_t>(sub_mesh)];
}

std::vector<std::int32_t> Mesh::Triangles() const {
  std::vector<std::int32_t> all;
  for (const auto& indices : sub_meshes_) all.insert(all.end(), indices.begin(), indices.end());
  return all;
}

bool Mesh::SetTriangles(std::vector<std::int32_t> indices, int sub_mesh, bool calculate_bounds) {
  if (sub_mesh < 0 || sub_mesh >= SubMeshCount()) {
    Log::Error("Mesh '" + name_ + "': SetTriangles: sub-mesh " + std::to_string(sub_mesh) + " of " +
               std::to_string(SubMeshCount()) + " does not exist; raise the sub-mesh count first");
    return false;
  }
  if (!IndicesValid(indices, vertices_.size(), "SetTriangles")) return false;
  sub_meshes_[static_cast<std::size_t>(sub_mesh)] = std::move(indices);
  if (calculate_bounds) RecalculateBounds();
  ++revision_;
  return true;
}

bool Mesh::SetTriangles(std::vector<std::int32_t> indices) {
  if (!IndicesValid(indices, vertices_.size(), "SetTriangles")) return false;
  // Replaces all sub-meshes with a single one, whatever the count was.
  sub_meshes_.assign(1, std::move(indices));
  RecalculateBounds();
  ++revision_;
  return true;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from the first vertex keeps the origin out of the box unless the vertices reach it.
  Vector3 min = vertices_.front();
  Vector3 max = vertices_.front();
  for (const Vector3& v : vertices_) {
    min = Vector3::Min(min, v);
    max = Vector3::Max(max, v);
  }
  bounds_.SetMinMax(min, max);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(vertices_.size());
  for (const auto& indices : sub_meshes_) {
    // Indices are used unchecked here, relying on the setters having refused bad ones.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      const auto a = static_cast<std::size_t>(indices[i]);
      const auto b = static_cast<std::size_t>(indices[i + 1]);
      const auto c = static_cast<std::size_t>(indices[i + 2]);
      // The unnormalised cross product weights each face by its area, so slivers along a
      // seam do not tilt the shared vertex.
      const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      sums[a] += face;
      sums[b] += face;
      sums[c] += face;
    }
  }
  // Not Vector3::Normalized: its 1e-5 floor would zero the normals of millimetre faces.
  for (Vector3& n : sums) {
    const float length = n.Magnitude();
    // A vertex used by no triangle, or only by zero-area ones, gets a zero normal instead of a
    // division by zero.
    n = length > 0.0f ? n / length : Vector3::kZero;
  }
  normals_ = std::move(sums);
  ++revision_;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  uv_.clear();
  uv2_.clear();
  colors_.clear();
  // Leaves one empty sub-mesh, so SetTriangles with sub-mesh 0 works again once vertices are set.
  sub_meshes_.assign(1, {});
  bounds_ = Bounds();
  ++revision_;
}

}  // namespace engine
