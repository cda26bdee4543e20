/*
 * Turns a polyline into one mesh by appending a separate box for each pair of neighbouring points
 * to shared vertex and index lists. Each box takes its sideways direction from its own segment, so
 * boxes are not joined at a bend.
 */
#include "scene/TriggerMeshBuilder.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/Log.h"

using engine::Vector3;

namespace {

// Corners 0 to 3 go round the a-c face and 4 to 7 round the b-d face, in the order AppendSegment
// pushes them; changing either order breaks the other.
constexpr std::array<std::int32_t, 36> kBoxTriangles = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 5, 1, 0, 4, 5,
                                                        1, 5, 6, 1, 6, 2, 0, 7, 4, 0, 3, 7, 2, 6, 7, 2, 7, 3};

void AppendSegment(const Vector3& p, const Vector3& q, float width, float height, SegmentSide side,
                   std::vector<Vector3>& vertices, std::vector<std::int32_t>& indices) {
  const Vector3 s = TriggerSegment{p, q}.GetRotation() * Vector3::kRight;
  // The edges a-c and b-d both start on the polyline; the side decides which of them moves out.
  // For Middle, width 2 puts each 1 m away.
  Vector3 a = p, b = p, c = q, d = q;
  if (width != 0.0f) {
    switch (side) {
      case SegmentSide::Right:
        a = p - s * width;
        c = q - s * width;
        break;
      case SegmentSide::Left:
        a = p + s * width;
        c = q + s * width;
        break;
      case SegmentSide::Middle:
        a = p - s * (width * 0.5f);
        b = p + s * (width * 0.5f);
        c = q - s * (width * 0.5f);
        d = q + s * (width * 0.5f);
        break;
    }
  }
  const Vector3 up = Vector3::kUp * height;
  // Taken before the push, so indices point at this box: the second segment has base 8 and its
  // first triangle is 8, 9, 10.
  const auto base = static_cast<std::int32_t>(vertices.size());
  for (const Vector3& v : {a, a + up, c + up, c, b, b + up, d + up, d}) vertices.push_back(v);
  for (std::int32_t index : kBoxTriangles) indices.push_back(base + index);
}

}  // namespace

std::shared_ptr<engine::Mesh> TriggerMeshBuilder::BuildMesh(std::span<const Vector3> points, float width,
                                                            float height, SegmentSide side) {
  if (points.size() < 2) return nullptr;
  std::vector<Vector3> vertices;
  std::vector<std::int32_t> indices;
  vertices.reserve((points.size() - 1) * 8);
  indices.reserve((points.size() - 1) * kBoxTriangles.size());
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    AppendSegment(points[i], points[i + 1], width, height, side, vertices, indices);
  }
  auto mesh = std::make_shared<engine::Mesh>("TriggerRibbon");
  mesh->SetDontSave(true);
  // The segments share no vertices, so normals from the whole mesh at once equal the ones
  // recalculated segment by segment.
  if (!mesh->SetVertices(std::move(vertices)) || !mesh->SetTriangles(std::move(indices))) {
    engine::Log::Error("TriggerMeshBuilder: the ribbon mesh was refused; the trigger keeps no mesh");
    return nullptr;
  }
  mesh->RecalculateNormals();
  return mesh;
}
