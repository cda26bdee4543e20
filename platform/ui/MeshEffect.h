#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {

/// A component that changes the vertex positions of the graphic on its object each time that
/// graphic's mesh is built (in the graphic's local space). Main thread only.
class MeshEffect : public Behaviour {
 public:
  MeshEffect() = default;
  MeshEffect(const MeshEffect& other) = default;

  virtual void ModifyMesh(std::vector<Vector3>& positions) const = 0;
};

}  // namespace engine
