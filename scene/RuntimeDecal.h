#pragma once

#include "scene/DecalBase.h"

/// A decal made by the content loader from a stored record.
class RuntimeDecal final : public DecalBase {
 public:
  RuntimeDecal() = default;
  RuntimeDecal(const RuntimeDecal&) = default;

  /// The atlas (0 to 3) and its sprite the decal was made from.
  int atlas_index = 0;
  int sprite_index = 0;
};
