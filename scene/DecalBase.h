#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"

namespace engine {
class Material;
class Sprite;
class Texture;
}  // namespace engine

/// Base of decals: a box (the object's local unit cube) whose mesh is the sprite projected
/// onto the ground geometry inside it (built by DecalBuilder).
class DecalBase : public engine::Behaviour {
 public:
  DecalBase() = default;
  DecalBase(const DecalBase&) = default;

  std::shared_ptr<engine::Material> material;
  /// Its rectangle within its texture gives the texture coordinates.
  std::shared_ptr<engine::Sprite> sprite;
  /// Degrees: triangles facing further than this from the projection axis are skipped.
  float maxAngle = 90.0f;
  /// Metres the finished mesh is moved along its vertex normals.
  float pushDistance = 0.009f;
  /// Only objects on these layers receive the decal.
  std::int32_t affectedLayers = -1;

  /// The material's main texture; null without a material.
  [[nodiscard]] std::shared_ptr<engine::Texture> texture() const;
};
