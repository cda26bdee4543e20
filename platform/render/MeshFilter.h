#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace engine {

/// Gives its object geometry: the mesh the object's MeshRenderer draws. The mesh is shared
/// (Instantiate copies the handle, not the mesh).
class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  MeshFilter(const MeshFilter&) = default;

  /// Null when the filter has no mesh yet.
  [[nodiscard]] const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    NoteSceneChange();
  }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
