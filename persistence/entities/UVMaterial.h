#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "persistence/entities/EntityEnums.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"

/// A material of an asset whose texture tiling follows the object's scale.
struct UVMaterial {
  UVScaleType scaleType = UVScaleType::SCALE_NONE;
  /// Swaps the axes: the horizontal tiling follows the z scale, the vertical one the x scale.
  bool invert = false;
  std::string name;
  /// Picture shown by the material; part of the key of its variants.
  std::int32_t img_id = 0;
  /// The renderer material slot this entry describes.
  std::int32_t sub_index = 0;
  std::shared_ptr<engine::Material> material;
  /// Tiling per unit of scale (horizontal, vertical).
  engine::Vector2 scaling{1.0f, 1.0f};
  engine::Vector2 offset;

  [[nodiscard]] bool FollowsX() const { return (static_cast<std::int32_t>(scaleType) & 1) != 0; }
  [[nodiscard]] bool FollowsZ() const { return (static_cast<std::int32_t>(scaleType) & 2) != 0; }
};
