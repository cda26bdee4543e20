#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Vector3.h"

namespace engine {

/// One tree placed on a terrain.
struct TreeInstance {
  /// Position within the terrain, each axis normalised to 0..1 of the terrain size.
  Vector3 position;
  float width_scale = 1.0f;
  float height_scale = 1.0f;
  /// Turn about the vertical, degrees.
  float rotation_deg = 0.0f;
  Color32 color{255, 255, 255, 255};
  Color32 lightmap_color{255, 255, 255, 255};
  /// Index into the terrain's tree prototypes.
  int prototype_index = 0;

  friend bool operator==(const TreeInstance&, const TreeInstance&) = default;
};

}  // namespace engine
