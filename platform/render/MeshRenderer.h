#pragma once

#include "platform/render/Renderer.h"

namespace engine {

/// Draws the mesh of the MeshFilter on the same object, sub-mesh i with material slot i.
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;

  /// The filter's mesh bounds carried through the object's transform; without a filter or
  /// mesh, a zero-size box at the object's position.
  [[nodiscard]] Bounds WorldBounds() const override;
};

}  // namespace engine
