/*
 * Keeps the list of renderers that share one tinted material. AddRenderer refuses null and
 * duplicates, so a live renderer it takes in appears once. An entry reads as null after its object
 * is destroyed but stays in the list until RemoveRenderersUnder or LiveCount sweeps it out.
 */
#include "roads/model/ColorMaterial.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/Transform.h"

void ColorMaterial::AddRenderer(engine::MeshRenderer* renderer) {
  if (renderer == nullptr) {
    engine::Log::Warning("[ColorMaterial] : renderer is null!");
    return;
  }
  if (ContainsRenderer(renderer)) {
    engine::Log::Warning("[ColorMaterial] : AddRenderer Has Contains this Renderer!");
    return;
  }
  // Applies to a list that never held anything; one started by the constructor with a renderer
  // already has room for 16.
  if (renderers.capacity() == 0) renderers.reserve(5);
  renderers.emplace_back(renderer);
}

int ColorMaterial::RemoveRenderer(const engine::MeshRenderer* renderer) {
  const auto it = std::find_if(renderers.begin(), renderers.end(), [renderer](const auto& held) {
    // Without the null test, a null argument would match the first entry whose renderer has been
    // destroyed.
    return renderer != nullptr && held.Get() == renderer;
  });
  if (it == renderers.end()) {
    engine::Log::Warning("[ColorMaterial] : RemoveRenderer cannot find this Renderer!");
  } else {
    renderers.erase(it);
  }
  return static_cast<int>(renderers.size());
}

bool ColorMaterial::ContainsRenderer(const engine::MeshRenderer* renderer) const {
  return renderer != nullptr && std::any_of(renderers.begin(), renderers.end(),
                                            [renderer](const auto& held) { return held.Get() == renderer; });
}

void ColorMaterial::RemoveRenderersUnder(const engine::Transform& root) {
  std::erase_if(renderers, [&root](const engine::Ref<engine::MeshRenderer>& held) {
    const engine::MeshRenderer* renderer = held.Get();
    // Must come first, because a destroyed renderer has no transform to ask for.
    if (renderer == nullptr) return true;
    const engine::Transform& at = renderer->GetTransform();
    return &at == &root || at.IsChildOf(root);
  });
}

int ColorMaterial::LiveCount() {
  std::erase_if(renderers,
                [](const engine::Ref<engine::MeshRenderer>& held) { return held.Get() == nullptr; });
  return static_cast<int>(renderers.size());
}
