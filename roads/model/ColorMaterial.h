#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace engine {
class Material;
}  // namespace engine

/// A tinted copy of a material shared road-wide, and the renderers that use it.
struct ColorMaterial {
  std::shared_ptr<engine::Material> material;
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;

  ColorMaterial() = default;
  /// Stores material; with a renderer, the list is made (capacity 16) and holds it.
  ColorMaterial(std::shared_ptr<engine::Material> material_, engine::MeshRenderer* renderer)
      : material(std::move(material_)) {
    if (renderer != nullptr) {
      renderers.reserve(16);
      renderers.emplace_back(renderer);
    }
  }
};
