#pragma once

#include <vector>

#include "platform/core/SceneObject.h"
#include "scene/MeshBuilder.h"

class DecalBase;

/// Builds a decal's mesh: the ground meshes under its box, clipped to the box, with the
/// sprite mapped on and lifted off the ground, given to the decal's own renderer.
class DecalBuilder {
 public:
  DecalBuilder() = delete;

  /// Build with the shared builder; the objects that received the decal.
  static std::vector<engine::SceneObject*> BuildAndSetDirty(DecalBase& decal, bool face_up);
  /// Build with builder; the objects that received the decal (none without material or
  /// sprite: the decal then has no mesh and no material).
  static std::vector<engine::SceneObject*> Build(MeshBuilder& builder, DecalBase& decal, bool face_up);

 private:
  static MeshBuilder& Shared();
};
