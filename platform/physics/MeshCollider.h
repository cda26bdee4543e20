#pragma once

#include <memory>
#include <span>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMesh.h"

namespace engine {

/// Collider from triangle data. Non-convex: the triangles themselves, one-sided for rays
/// (hit only from the side their normals face); suited to static ground (baked roads) and
/// kinematic bodies. Convex: the convex hull of the vertices, usable as a trigger and on
/// moving bodies. A non-convex mesh on a non-kinematic rigid body takes no part in its
/// collisions (a warning says so).
class MeshCollider final : public Collider {
 public:
  MeshCollider() = default;
  MeshCollider(const MeshCollider& other) = default;

  [[nodiscard]] const std::shared_ptr<const PhysicsMesh>& SharedMesh() const { return mesh_; }
  /// Shares mesh; data failing PhysicsMesh::Validate() is refused with an error log and
  /// leaves the collider without a mesh (it then collides with nothing).
  void SetSharedMesh(std::shared_ptr<const PhysicsMesh> mesh);
  /// Copies the vertices and the triangle list into a new shared mesh (same checks).
  void SetMesh(std::span<const Vector3> vertices, std::span<const int> triangles);
  [[nodiscard]] bool Convex() const { return convex_; }
  void SetConvex(bool convex);

 protected:
  [[nodiscard]] std::unique_ptr<ColliderShape> BuildShape(const Vector3& lossy_scale) const override;

 private:
  std::shared_ptr<const PhysicsMesh> mesh_;
  bool convex_ = false;
};

}  // namespace engine
