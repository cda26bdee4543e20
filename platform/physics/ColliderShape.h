#pragma once

// Internal to the physics module: includes Bullet. Public headers never include this file.

#include <btBulletCollisionCommon.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsMesh.h"
#include "platform/physics/RayShapeCast.h"

namespace engine {

/// The Bullet shape of one collider, built in world units (lossy scale already applied)
/// around the collider's shape frame (a rigid frame: position and rotation only), plus the
/// exact segment test that ray queries use instead of Bullet's approximate convex casts.
class ColliderShape {
 public:
  enum class Kind { Box, Sphere, Capsule, ConvexHull, TriangleMesh };

  /// Box of half extents (negative components are taken as their magnitude).
  [[nodiscard]] static std::unique_ptr<ColliderShape> MakeBox(const Vector3& half_extents);
  [[nodiscard]] static std::unique_ptr<ColliderShape> MakeSphere(float radius);
  /// Capsule along axis (0..2) with a core segment of half length half_segment.
  [[nodiscard]] static std::unique_ptr<ColliderShape> MakeCapsule(float radius, float half_segment, int axis);
  /// Convex hull of the mesh's vertices, scaled; null when they enclose no volume.
  [[nodiscard]] static std::unique_ptr<ColliderShape> MakeConvexHull(const PhysicsMesh& mesh,
                                                                     const Vector3& scale);
  /// Triangle mesh, scaled (a mirroring scale keeps the front faces outward); null without
  /// triangles. The mesh must have passed PhysicsMesh::Validate().
  [[nodiscard]] static std::unique_ptr<ColliderShape> MakeTriangleMesh(const PhysicsMesh& mesh,
                                                                       const Vector3& scale);

  ColliderShape(const ColliderShape&) = delete;
  ColliderShape& operator=(const ColliderShape&) = delete;
  ~ColliderShape();

  [[nodiscard]] Kind GetKind() const { return kind_; }
  [[nodiscard]] bool IsConcave() const { return kind_ == Kind::TriangleMesh; }
  [[nodiscard]] btCollisionShape& Shape() const { return *shape_; }
  /// First surface the segment meets from outside, in the shape frame; triangle_index
  /// receives the triangle of a mesh hit (-1 otherwise).
  [[nodiscard]] std::optional<SegmentHit> Cast(const Vector3& from, const Vector3& to,
                                               int& triangle_index) const;
  /// Tight axis-aligned box of the shape in its frame.
  [[nodiscard]] const Bounds& LocalBounds() const { return local_bounds_; }
  /// Enclosed volume, m^3 (0 for triangle meshes); weights the mass between colliders.
  [[nodiscard]] float Volume() const { return volume_; }

 private:
  explicit ColliderShape(Kind kind) : kind_(kind) {}

  Kind kind_;
  Vector3 half_extents_;
  float radius_ = 0.0f;
  float half_segment_ = 0.0f;
  int axis_ = 1;
  std::vector<HullPlane> planes_;
  // Mesh storage must outlive the Bullet objects that point into it (declared first).
  std::vector<btScalar> mesh_vertices_;
  std::vector<int> mesh_indices_;
  std::unique_ptr<btTriangleIndexVertexArray> mesh_interface_;
  std::unique_ptr<btCollisionShape> shape_;
  Bounds local_bounds_;
  float volume_ = 0.0f;
};

}  // namespace engine
