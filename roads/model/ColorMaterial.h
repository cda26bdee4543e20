#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

/// A tinted copy of a material shared road-wide, and the renderers that use it. The cache
/// entry holds the copy: when the entry goes, so does the copy (once no renderer holds it).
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

  void AddRenderer(engine::MeshRenderer* renderer);
  /// Removes the renderer; answers how many remain.
  int RemoveRenderer(const engine::MeshRenderer* renderer);
  [[nodiscard]] bool ContainsRenderer(const engine::MeshRenderer* renderer) const;
  /// Drops destroyed renderers and those at or under root.
  void RemoveRenderersUnder(const engine::Transform& root);
  /// Drops destroyed renderers; answers how many live ones remain.
  int LiveCount();
};
