/*
 * Holds the shared mesh and the convex flag, and builds from them either a triangle shape or a
 * hull.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/ColliderShape.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<const PhysicsMesh> mesh) {
  // Null skips the check and simply clears the mesh.
  if (mesh) {
    const std::string problem = mesh->Validate();
    if (!problem.empty()) {
      Log::Error("MeshCollider on \"" + Owner().Name() + "\": mesh refused, " + problem);
      // A refused mesh also replaces the previous one, so the collider does not fall back to its
      // old geometry.
      mesh.reset();
    }
  }
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetMesh(std::span<const Vector3> vertices, std::span<const int> triangles) {
  auto mesh = std::make_shared<PhysicsMesh>();
  mesh->vertices.assign(vertices.begin(), vertices.end());
  mesh->indices.assign(triangles.begin(), triangles.end());
  SetSharedMesh(std::move(mesh));
}

void MeshCollider::SetConvex(bool convex) {
  if (convex_ == convex) return;
  convex_ = convex;
  ShapeChanged();
}

std::unique_ptr<ColliderShape> MeshCollider::BuildShape(const Vector3& lossy_scale) const {
  if (!mesh_) return nullptr;
  if (!convex_) return ColliderShape::MakeTriangleMesh(*mesh_, lossy_scale);
  auto hull = ColliderShape::MakeConvexHull(*mesh_, lossy_scale);
  // The hull can fail on a mesh that passed Validate(), e.g. when all vertices lie in one plane.
  if (!hull) {
    Log::Warning("MeshCollider on \"" + Owner().Name() +
                 "\": the vertices enclose no volume, so the convex collider has no shape");
  }
  return hull;
}

}  // namespace engine
