#pragma once

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/TerrainData.h"

namespace engine {

/// The drawn surface of a terrain: a grid of its height samples in the terrain's own space
/// (origin corner at 0), normals from the neighbouring heights, texture coordinates in metres
/// along x and z. A map finer than kMaxCells cells a side is thinned to every n-th sample.
class TerrainMesh {
 public:
  static constexpr int kMaxCells = 256;

  /// A new mesh of data's current shape; a terrain of no area gives an empty mesh.
  [[nodiscard]] static std::shared_ptr<Mesh> Build(const TerrainData& data, int max_cells = kMaxCells);
};

}  // namespace engine
