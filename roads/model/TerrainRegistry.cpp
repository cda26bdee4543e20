/*
 * Ties scene terrains to road ids, ground rectangles and bake caches. GetUnionRect does more than
 * measure: it also adds missing PavioTerrain components and ensures their ids, which FindTerrain
 * then searches by. The caches sit in one static table, keyed by terrain and searched from the
 * front.
 */
#include "roads/model/TerrainRegistry.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Terrain.h"
#include "roads/model/PavioTerrain.h"

engine::Rect TerrainRegistry::GetTerrainRect(const engine::Terrain& terrain) {
  const auto& data = terrain.GetTerrainData();
  if (!data) return {};
  const engine::Vector3 position = terrain.GetPosition();
  const engine::Vector3 size = data->Size();
  // The rect's y axis is world z: a terrain at (100, 5, 200) sized (500, 60, 400) covers x 100 to
  // 600 and y 200 to 600.
  return engine::Rect::MinMaxRect(position.x, position.z, position.x + size.x, position.z + size.z);
}

engine::Rect TerrainRegistry::GetUnionRect() {
  engine::Rect u;
  engine::World* world = engine::World::CurrentOrNull();
  if (world == nullptr) return u;
  for (engine::Terrain* terrain : world->FindObjectsOfType<engine::Terrain>(false)) {
    if (!terrain->Owner().ActiveInHierarchy()) continue;
    PavioTerrain* component = terrain->GetComponent<PavioTerrain>();
    if (component == nullptr) component = &terrain->Owner().AddComponent<PavioTerrain>();
    if (terrain->GetTerrainData()) {
      const engine::Rect r = GetTerrainRect(*terrain);
      // A zero-sized union means nothing has been gathered yet. Merging with it would pull the
      // origin into the result.
      if (u.width != 0.0f || u.height != 0.0f) {
        u = engine::Rect::MinMaxRect(std::min(u.XMin(), r.XMin()), std::min(u.YMin(), r.YMin()),
                                     std::max(u.XMax(), r.XMax()), std::max(u.YMax(), r.YMax()));
      } else {
        u = r;
      }
    }
    component->EnsureId();
  }
  return u;
}

void TerrainRegistry::FindTerrain(engine::Ref<engine::Terrain>& terrain, int id) {
  // Cleared first, so a failed search cannot leave the caller with its earlier terrain.
  terrain = nullptr;
  engine::World* world = engine::World::CurrentOrNull();
  if (world == nullptr) return;
  for (PavioTerrain* component : world->FindObjectsOfType<PavioTerrain>(false)) {
    if (component->mPavioID == id) {
      terrain = component->GetComponent<engine::Terrain>();
      return;
    }
  }
}

// Adding an entry can move the table's storage, so do not keep the returned reference across a
// call for another terrain.
TerrainCache& TerrainRegistry::CacheFor(engine::Terrain& terrain) {
  if (TerrainCache* found = FindCache(terrain)) return *found;
  cache_table.emplace_back(engine::Ref<engine::Terrain>(&terrain), TerrainCache());
  return cache_table.back().second;
}

TerrainCache* TerrainRegistry::FindCache(const engine::Terrain& terrain) {
  for (auto& [key, cache] : cache_table) {
    if (key.Get() == &terrain) return &cache;
  }
  return nullptr;
}
