#pragma once

#include <unordered_map>

#include "roads/model/ColorMaterial.h"
#include "roads/model/ColorMaterialKey.h"

/// The one table of shared tinted materials of the road library, emptied at every scene
/// start.
class PavioContext {
 public:
  using ColorMaterials =
      std::unordered_map<ColorMaterialKey, ColorMaterial, ColorMaterialKeyComparer, ColorMaterialKeyComparer>;
  static inline ColorMaterials color_materials;

  static void ClearColorMaterials() { color_materials.clear(); }
};
