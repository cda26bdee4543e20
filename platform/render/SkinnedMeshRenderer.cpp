/*
 * Resolves a skinned mesh's bounds: explicitly set ones win over the mesh's, so swapping the mesh
 * leaves a set box in force.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/Transform.h"

namespace engine {

Bounds SkinnedMeshRenderer::LocalBounds() const {
  if (local_bounds_) return *local_bounds_;
  return mesh_ != nullptr ? mesh_->GetBounds() : Bounds();
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
  if (!local_bounds_ && mesh_ == nullptr) return Bounds(GetTransform().Position(), Vector3::kZero);
  return ToWorld(LocalBounds());
}

}  // namespace engine
