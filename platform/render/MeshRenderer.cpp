/*
 * Computes world bounds on demand: filter and mesh are looked up at each call, so a swapped mesh
 * shows in the next result.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::WorldBounds() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (filter == nullptr || filter->SharedMesh() == nullptr)
    return Bounds(GetTransform().Position(), Vector3::kZero);
  return ToWorld(filter->SharedMesh()->GetBounds());
}

}  // namespace engine
