#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

/// The answer to an asset request: a template object (for an object key), a material (for a
/// material key), or none when the asset cannot be found.
struct LoadedAsset {
  engine::Ref<engine::SceneObject> prefab;
  std::shared_ptr<engine::Material> material;

  [[nodiscard]] static LoadedAsset None() { return {}; }
  [[nodiscard]] static LoadedAsset Prefab(engine::SceneObject& object) { return {&object, nullptr}; }
  [[nodiscard]] static LoadedAsset OfMaterial(std::shared_ptr<engine::Material> material) {
    return {nullptr, std::move(material)};
  }
};
