#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Bounds.h"

class DecalBase;
namespace engine {
class MeshFilter;
class Transform;
}  // namespace engine

/// Scene queries of the decal build.
class DecalUtils {
 public:
  DecalUtils() = delete;

  /// Mesh filters of the active renderers on the decal's layers (no decal themselves) whose
  /// world bounds meet the decal box, holding a mesh.
  [[nodiscard]] static std::vector<engine::MeshFilter*> GetAffectedObjects(const DecalBase& decal);
  /// World axis-aligned box around the transform's unit cube.
  [[nodiscard]] static engine::Bounds GetBounds(const engine::Transform& transform);
  /// Bit (layer mod 32) of mask is set.
  [[nodiscard]] static bool HasLayer(std::int32_t mask, int layer);
};
