#pragma once

#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "roads/model/TerrainCache.h"

namespace engine {
class Terrain;
}  // namespace engine

/// Where the road network meets the scene's terrains: their ground rectangles, lookup by
/// road-terrain id, and the per-terrain caches a bake fills.
class TerrainRegistry {
 public:
  /// Per-terrain caches in the order the terrains were first entered (the order a bake packs
  /// them in, so it is the same from run to run).
  static inline std::vector<std::pair<engine::Ref<engine::Terrain>, TerrainCache>> cache_table;

  /// The cache of terrain, made empty when it has none yet.
  static TerrainCache& CacheFor(engine::Terrain& terrain);
  /// The cache of terrain, or null.
  [[nodiscard]] static TerrainCache* FindCache(const engine::Terrain& terrain);

  /// (position x, position z, size x, size z) of the terrain; zero without data.
  [[nodiscard]] static engine::Rect GetTerrainRect(const engine::Terrain& terrain);
  /// The union of the active terrains' rectangles, (0, 0, 0, 0) without any; gives every
  /// terrain a PavioTerrain with an id on the way.
  [[nodiscard]] static engine::Rect GetUnionRect();
  /// The terrain whose PavioTerrain carries id, or none.
  static void FindTerrain(engine::Ref<engine::Terrain>& terrain, int id);
};
