#pragma once

#include <vector>

#include "native/pavio/pavio_bake.h"
#include "native/pavio/src/bake/RouteBuilder.h"

namespace pavio::bake {

/// Fits the terrains under a road: the height-map cells under the road take the road's height
/// (less the terrain subtraction) and blend back to the ground over the match distance. Each
/// patch is clipped to its height map before it is handed out.
class TerrainFitter {
 public:
  TerrainFitter(const BakeTerrainRecord* terrains, std::int32_t count, PavioTerrainHeightsCallback callback);

  /// Returns the number of patches handed to the callback.
  int Fit(const RouteBuilder& route);

 private:
  const BakeTerrainRecord* terrains_;
  std::int32_t count_;
  PavioTerrainHeightsCallback callback_;
  std::vector<float> patch_;
};

}  // namespace pavio::bake
