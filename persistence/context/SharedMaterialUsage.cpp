/*
 * Keeps the list of renderers that share one material, matching them by identity. Destroyed
 * renderers stay in the list until Count or RemoveDestroyed prunes it, so the size of the list may
 * exceed the number of live users.
 */
#include "persistence/context/SharedMaterialUsage.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"

namespace {

std::string OwnerName(const engine::MeshRenderer* renderer) {
  // Tests for null before IsAlive, so the warnings can be built for a missing or destroyed
  // renderer.
  return renderer != nullptr && renderer->IsAlive() ? renderer->Owner().Name() : std::string("null");
}

}  // namespace

SharedMaterialUsage::SharedMaterialUsage(std::shared_ptr<engine::Material> material_,
                                         engine::MeshRenderer* renderer)
    : material(std::move(material_)) {
  Add(renderer);
}

void SharedMaterialUsage::Add(engine::MeshRenderer* renderer) {
  if (renderer == nullptr) return;
  if (Contains(renderer)) {
    engine::Log::Warning("Render has added - " + OwnerName(renderer));
    return;
  }
  renderers.emplace_back(renderer);
}

void SharedMaterialUsage::Remove(engine::MeshRenderer* renderer) {
  for (auto it = renderers.begin(); it != renderers.end(); ++it) {
    if (*it == renderer) {
      renderers.erase(it);
      // Erasing invalidates the iterator, so the loop must end here; Add's duplicate check means
      // one match is enough.
      return;
    }
  }
  engine::Log::Warning("Render not recorded - " + OwnerName(renderer));
}

bool SharedMaterialUsage::Contains(const engine::MeshRenderer* renderer) const {
  if (renderer == nullptr) return false;
  for (const auto& entry : renderers) {
    if (entry.Get() == renderer) return true;
  }
  return false;
}

void SharedMaterialUsage::RemoveDestroyed() {
  // Going backwards, an erase shifts only entries already visited; an empty list ends the loop at
  // once.
  for (auto i = renderers.size(); i-- > 0;) {
    if (!renderers[i]) renderers.erase(renderers.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

int SharedMaterialUsage::Count() {
  RemoveDestroyed();
  return static_cast<int>(renderers.size());
}
