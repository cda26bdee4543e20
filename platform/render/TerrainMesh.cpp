/*
 * Turns a height map into a triangle grid in one pass: it picks the sample indices to keep along a
 * side, uses the same list for rows and columns to emit vertices, then joins neighbouring vertices
 * into two triangles per cell. Heights and slopes come from TerrainData::GetHeight, already in
 * metres.
 */
#include "platform/render/TerrainMesh.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

std::shared_ptr<Mesh> TerrainMesh::Build(const TerrainData& data, int max_cells) {
  auto mesh = std::make_shared<Mesh>(data.Name().empty() ? "Terrain" : data.Name() + " (Terrain)");
  mesh->SetDontSave(true);
  const Vector3& size = data.Size();
  const int samples = data.HeightmapResolution();
  // Must come before the slopes below, which divide by the cell size and so by the extents.
  if (size.x <= 0.0f || size.z <= 0.0f || samples < 2) return mesh;
  // Rounds (samples - 1) / max_cells up, so the limit holds: 4097 samples and 256 cells give 4095
  // / 256 + 1 = 16, while 33 samples give 1 and keep the full map.
  const int step = std::max(1, (samples - 2) / std::max(1, max_cells) + 1);
  // Sample indices across one side: every step-th, the last edge always included.
  std::vector<int> along;
  for (int i = 0; i < samples - 1; i += step) along.push_back(i);
  // Added apart from the loop, so the last cell may be narrower: 6 samples at step 2 give 0, 2, 4,
  // 5.
  along.push_back(samples - 1);
  const int n = static_cast<int>(along.size());
  const float last = static_cast<float>(samples - 1);
  const float cell_x = size.x / last;
  const float cell_z = size.z / last;

  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  vertices.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  normals.reserve(vertices.capacity());
  uv.reserve(vertices.capacity());
  for (int row = 0; row < n; ++row) {
    const int y = along[static_cast<std::size_t>(row)];
    for (int col = 0; col < n; ++col) {
      const int x = along[static_cast<std::size_t>(col)];
      const Vector3 position(static_cast<float>(x) * cell_x, data.GetHeight(x, y),
                             static_cast<float>(y) * cell_z);
      vertices.push_back(position);
      uv.emplace_back(position.x, position.z);
      // Central differences over the full map (GetHeight clamps at the edges).
      const float dx = (data.GetHeight(x + 1, y) - data.GetHeight(x - 1, y)) / (2.0f * cell_x);
      const float dz = (data.GetHeight(x, y + 1) - data.GetHeight(x, y - 1)) / (2.0f * cell_z);
      // A surface y = h(x, z) has the normal (-dh/dx, 1, -dh/dz); the 1 keeps its length above
      // zero, and flat ground points straight up.
      normals.push_back(Vector3(-dx, 1.0f, -dz).Normalized());
    }
  }
  std::vector<std::int32_t> indices;
  indices.reserve(static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(n - 1) * 6);
  for (int row = 0; row + 1 < n; ++row) {
    for (int col = 0; col + 1 < n; ++col) {
      // Vertices lie n to a row, so adding n moves one row along z: with n = 3 the first cell has
      // a = 0, b = 3, c = 4, d = 1.
      const std::int32_t a = row * n + col;  // (x0, z0)
      const std::int32_t b = a + n;          // (x0, z1)
      const std::int32_t c = b + 1;          // (x1, z1)
      const std::int32_t d = a + 1;          // (x1, z0)
      // Clockwise seen from above.
      indices.insert(indices.end(), {a, b, c, a, c, d});
    }
  }
  (void)mesh->SetVertices(std::move(vertices));
  (void)mesh->SetNormals(std::move(normals));
  (void)mesh->SetUv(std::move(uv));
  (void)mesh->SetTriangles(std::move(indices));
  return mesh;
}

}  // namespace engine
