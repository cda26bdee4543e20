/*
 * Finds the meshes that a decal has to be built on. GetAffectedObjects gets a world box for the
 * decal from GetBounds, then narrows the world's renderers down by state, by layer through
 * HasLayer, and by box overlap.
 */
#include "scene/DecalUtils.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scene/DecalBase.h"

std::vector<engine::MeshFilter*> DecalUtils::GetAffectedObjects(const DecalBase& decal) {
  const engine::Bounds bounds = GetBounds(decal.GetTransform());
  std::vector<engine::MeshFilter*> filters;
  // A full scan per decal: decals are built only while the scene loads.
  for (engine::MeshRenderer* renderer : decal.Owner().GetWorld().FindObjectsOfType<engine::MeshRenderer>()) {
    if (!renderer->Enabled()) continue;
    const engine::SceneObject& object = renderer->Owner();
    if (!HasLayer(decal.affectedLayers, object.Layer())) continue;
    // Skips the decal's own object as well as other decals, so decal meshes are not projected onto
    // each other.
    if (object.GetComponent<DecalBase>() != nullptr) continue;
    if (!renderer->WorldBounds().Intersects(bounds)) continue;
    auto* filter = object.GetComponent<engine::MeshFilter>();
    // Every mesh can be read back here: there is no graphics-only mesh storage.
    if (filter != nullptr && filter->SharedMesh() != nullptr) filters.push_back(filter);
  }
  return filters;
}

// Rotates the eight scaled corners about the origin and adds the position at the end. A scale of
// (2, 1, 1) turned 90 degrees about y gives a box of size (1, 1, 2).
engine::Bounds DecalUtils::GetBounds(const engine::Transform& transform) {
  const engine::Vector3 scale = transform.LossyScale();
  const engine::Quaternion rotation = transform.Rotation();
  const engine::Vector3 position = transform.Position();
  engine::Vector3 min(0.0f, 0.0f, 0.0f);
  engine::Vector3 max(0.0f, 0.0f, 0.0f);
  bool first = true;
  for (const float x : {-0.5f, 0.5f}) {
    for (const float y : {-0.5f, 0.5f}) {
      for (const float z : {-0.5f, 0.5f}) {
        const engine::Vector3 corner = rotation * engine::Vector3(x * scale.x, y * scale.y, z * scale.z);
        if (first) {
          // The first corner seeds both ends; starting from zero would pull the origin into the
          // box.
          min = max = corner;
          first = false;
        }
        min =
            engine::Vector3(std::min(min.x, corner.x), std::min(min.y, corner.y), std::min(min.z, corner.z));
        max =
            engine::Vector3(std::max(max.x, corner.x), std::max(max.y, corner.y), std::max(max.z, corner.z));
      }
    }
  }
  return engine::Bounds(position + (min + max) * 0.5f, max - min);
}

bool DecalUtils::HasLayer(std::int32_t mask, int layer) {
  // The remainder keeps the sign of layer, hence the second step: 33 gives bit 1, and -1 gives -1
  // + 32 = 31.
  const int bit = ((layer % 32) + 32) % 32;
  return (static_cast<std::uint32_t>(mask) >> bit & 1u) != 0;
}
