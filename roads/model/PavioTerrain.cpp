/*
 * Gives a terrain a random road-terrain id unless it already has one, checked against the ids of
 * the terrains found in the current world.
 */
#include "roads/model/PavioTerrain.h"

#include <unordered_set>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Terrain.h"

void PavioTerrain::EnsureId() {
  if (mPavioID <= -1) mPavioID = NewTerrainId();
  if (!tTerrain) tTerrain = GetComponent<engine::Terrain>();
}

std::int32_t PavioTerrain::NewTerrainId() {
  std::unordered_set<std::int32_t> taken;
  if (engine::World* world = engine::World::CurrentOrNull()) {
    for (const PavioTerrain* terrain : world->FindObjectsOfType<PavioTerrain>(false)) {
      if (terrain->mPavioID >= 1) taken.insert(terrain->mPavioID);
    }
  }
  // The limit grows with the ids in use, so three taken ids allow 68 draws, and the loop still
  // ends if all of them collide.
  const std::size_t tries = taken.size() + 65;
  for (std::size_t i = 0; i < tries; ++i) {
    const std::int32_t id = engine::Random::Range(1, 2000000000);
    if (!taken.contains(id)) return id;
  }
  engine::Log::Error("Road terrains: no free terrain id could be drawn; the terrain keeps none for now");
  return -1;
}
