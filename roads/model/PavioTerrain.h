#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace engine {
class Terrain;
}  // namespace engine

/// The road library's component on a terrain: a road-terrain id that stays with the terrain
/// (saved with the scene; -1 or less is none yet) and splat settings no one here reads.
class PavioTerrain : public engine::Behaviour {
 public:
  PavioTerrain() = default;
  PavioTerrain(const PavioTerrain&) = default;

  /// Draws an id when there is none and finds the terrain on the same object.
  void EnsureId();
  /// A random id from 1 to 1999999999 not carried by another terrain of the scene; -1 (logged)
  /// when none is found in a bounded number of draws.
  [[nodiscard]] static std::int32_t NewTerrainId();

  std::int32_t mPavioID = -1;
  engine::Ref<engine::Terrain> tTerrain;
  std::int32_t SplatResoWidth = 1024;
  std::int32_t SplatResoHeight = 1024;
  engine::Color SplatBackground{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Color SplatForeground{1.0f, 1.0f, 1.0f, 1.0f};
  float SplatWidth = 30.0f;
  bool SplatSkipBridges = false;
  bool SplatSkipTunnels = false;
  bool SplatSingleRoad = false;
  std::int32_t SplatSingleChoiceIndex = 0;
  std::string RoadSingleChoiceUID;

 protected:
  void OnEnable() override { EnsureId(); }
  void Start() override { SetEnabled(false); }
};
