#pragma once

#include <memory>
#include <optional>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine {

/// Draws an animated (skinned) mesh it holds itself. Headless there is no skinning: the
/// mesh is drawn as stored, inside local bounds that default to the mesh's own.
class SkinnedMeshRenderer : public Renderer {
 public:
  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;

  /// Null when none is set. Shared, like a filter's mesh.
  [[nodiscard]] const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  /// Bounds in the object's local space: the ones set, else the mesh's, else zero.
  [[nodiscard]] Bounds LocalBounds() const;
  void SetLocalBounds(const Bounds& bounds) { local_bounds_ = bounds; }

  /// LocalBounds() carried through the object's transform; without a mesh or set bounds,
  /// a zero-size box at the object's position.
  [[nodiscard]] Bounds WorldBounds() const override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::optional<Bounds> local_bounds_;
};

}  // namespace engine
