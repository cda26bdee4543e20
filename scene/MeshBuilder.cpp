/*
 * Builds one indexed mesh at a time from convex polygons. AddPolygon cuts each into a fan and
 * AddVertex supplies the indices, growing vertices, normals and texCoords together so that one
 * index fits all three. Push may then offset the result, and ToMesh writes it out and empties the
 * builder for the next use.
 */
#include "scene/MeshBuilder.h"

#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"

void MeshBuilder::AddPolygon(std::span<const engine::Vector3> polygon, const engine::Vector3& normal,
                             const engine::Rect& rect, bool face_up) {
  if (polygon.size() < 3) return;
  const int first = AddVertex(polygon[0], normal, rect, face_up);
  for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
    const int b = AddVertex(polygon[i], normal, rect, face_up);
    const int c = AddVertex(polygon[i + 1], normal, rect, face_up);
    indices.insert(indices.end(), {first, b, c});
  }
}

int MeshBuilder::AddVertex(const engine::Vector3& vertex, const engine::Vector3& normal,
                           const engine::Rect& rect, bool face_up) {
  if (const int found = FindVertex(vertex); found >= 0) {
    // Only the normal changes on a merge; the position and texture coordinates of the first vertex
    // stay.
    normals[static_cast<std::size_t>(found)] =
        (normals[static_cast<std::size_t>(found)] + normal).Normalized();
    return found;
  }
  vertices.push_back(vertex);
  normals.push_back(normal);
  // Decal space is centred on 0, so adding 0.5 gives the fraction across the sprite: x = -0.5 maps
  // to rect.x and x = 0 to its middle.
  const float u = engine::Mathf::Lerp(rect.x, rect.x + rect.width, vertex.x + 0.5f);
  const float v = engine::Mathf::Lerp(rect.y, rect.y + rect.height, (face_up ? vertex.z : vertex.y) + 0.5f);
  texCoords.emplace_back(u, v);
  return static_cast<int>(vertices.size()) - 1;
}

int MeshBuilder::FindVertex(const engine::Vector3& vertex) const {
  // Linear: decals are built once, while the scene loads, and hold few vertices.
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if ((vertices[i] - vertex).Magnitude() < kMergeDistance) return static_cast<int>(i);
  }
  return -1;
}

void MeshBuilder::Push(float distance) {
  // Call after the last polygon: later merges would still alter normals, and moved vertices may no
  // longer match their neighbours.
  for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i] = vertices[i] + normals[i] * distance;
}

void MeshBuilder::ToMesh(engine::Mesh& mesh) {
  mesh.Clear();
  if (!indices.empty()) {
    (void)mesh.SetVertices(vertices);
    (void)mesh.SetNormals(normals);
    (void)mesh.SetUv(texCoords);
    (void)mesh.SetUv2(texCoords);
    (void)mesh.SetTriangles(indices);
    mesh.RecalculateBounds();
  }
  Clear();
}

void MeshBuilder::Clear() {
  vertices.clear();
  normals.clear();
  texCoords.clear();
  indices.clear();
}
