#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

/// One shared material variant: the material instance and the renderers that use it, in the
/// order they joined. Entries of destroyed renderers linger until pruned.
class SharedMaterialUsage {
 public:
  /// Stores the material and adds the renderer.
  SharedMaterialUsage(std::shared_ptr<engine::Material> material, engine::MeshRenderer* renderer);

  /// Appends the renderer; one already listed is refused with the warning "Render has added - <object>".
  void Add(engine::MeshRenderer* renderer);
  /// Removes the renderer; one not listed only logs "Render not recorded - <object>".
  void Remove(engine::MeshRenderer* renderer);
  [[nodiscard]] bool Contains(const engine::MeshRenderer* renderer) const;
  /// Drops the entries whose renderer was destroyed, last to first.
  void RemoveDestroyed();
  /// Live users: prunes destroyed ones first.
  [[nodiscard]] int Count();

  std::shared_ptr<engine::Material> material;
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;
};
