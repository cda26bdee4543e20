/*
 * Builds the Bullet shapes behind the colliders and casts segments against them. Each factory
 * makes a Bullet shape together with the plain data that the ray casts, bounds and volume use, so
 * those answers do not depend on Bullet's margins. Scale is applied to the mesh points while
 * building, and Cast therefore expects its segment in the shape's unscaled local frame. A convex
 * hull is computed twice: the exact one gives planes, bounds and volume, the shrunk one goes to
 * Bullet. Triangle meshes are cast through Bullet's tree, with NearestTriangle picking the closest
 * hit.
 */
#include "platform/physics/ColliderShape.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/BulletMath.h"

namespace engine {

namespace {

// Bullet keeps convex shapes apart by a margin; boxes carry it inside their extents, and
// the hull is shrunk by it first, so the surface stays where the data puts it.
constexpr float kConvexMargin = 0.04f;
// Limits the shrinking to this share of the hull's inner radius. If the nearest face is 0.1 from
// the centre, the hull shrinks by at most 0.025 instead of 0.04, so thin hulls do not vanish.
constexpr float kHullShrinkClamp = 0.25f;

using BM = BulletMath;

Vector3 Abs(const Vector3& v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

std::vector<Vector3> ScaledPoints(const PhysicsMesh& mesh, const Vector3& scale) {
  std::vector<Vector3> points;
  points.reserve(mesh.vertices.size());
  for (const Vector3& v : mesh.vertices) points.push_back(Vector3::Scale(v, scale));
  return points;
}

Bounds BoundsOf(std::span<const Vector3> points) {
  Bounds bounds;
  // Without this, front() on an empty span would be undefined; the caller gets default bounds.
  if (points.empty()) return bounds;
  Vector3 low = points.front();
  Vector3 high = points.front();
  for (const Vector3& p : points) {
    low = Vector3::Min(low, p);
    high = Vector3::Max(high, p);
  }
  bounds.SetMinMax(low, high);
  return bounds;
}

// What the exact hull yields for ray casts and mass: a point p is inside when Dot(normal, p) is at
// most the plane's distance, for each plane.
struct HullFaces {
  std::vector<HullPlane> planes;
  float volume = 0.0f;
};

// Outward planes and enclosed volume of a computed hull; faces are walked as polygons and
// oriented against the hull's centroid, which does not depend on Bullet's winding.
HullFaces FacesOf(const btConvexHullComputer& hull) {
  HullFaces result;
  // The average of the corners lies inside a convex hull, which makes it a valid reference for
  // telling outward from inward.
  Vector3 centroid;
  for (int i = 0; i < hull.vertices.size(); ++i) centroid += BM::FromBt(hull.vertices[i]);
  centroid /= static_cast<float>(std::max(1, hull.vertices.size()));
  std::vector<Vector3> polygon;
  for (int f = 0; f < hull.faces.size(); ++f) {
    polygon.clear();
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    const btConvexHullComputer::Edge* edge = first;
    // Follows the edges around one face until the first comes back. The size limit ends the walk
    // even if the ring did not close.
    do {
      polygon.push_back(BM::FromBt(hull.vertices[edge->getTargetVertex()]));
      edge = edge->getNextEdgeOfFace();
    } while (edge != first && polygon.size() <= static_cast<std::size_t>(hull.edges.size()));
    if (polygon.size() < 3) continue;
    Vector3 normal;  // Newell's method: robust for slightly non-planar polygons
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Vector3& a = polygon[i];
      const Vector3& b = polygon[(i + 1) % polygon.size()];
      normal += Vector3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    normal = normal.Normalized();
    if (normal == Vector3::kZero) continue;
    if (Vector3::Dot(normal, polygon[0] - centroid) < 0.0f) normal = -normal;
    result.planes.push_back({normal, Vector3::Dot(normal, polygon[0])});
    // Cuts the face into a fan of triangles and adds the tetrahedron each forms with the centroid.
    // A cube of side 2 has 12 such triangles of 4 / 6 each, which sum to 8.
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
      const Vector3 a = polygon[0] - centroid;
      const Vector3 b = polygon[i] - centroid;
      const Vector3 c = polygon[i + 1] - centroid;
      result.volume += std::fabs(Vector3::Dot(a, Vector3::Cross(b, c))) / 6.0f;
    }
  }
  return result;
}

// Receives candidate triangles from Bullet's tree and keeps the nearest hit. The caller sets from
// and to before the cast, in the same frame as the mesh vertices; best stays empty on a miss.
struct NearestTriangle final : btTriangleCallback {
  Vector3 from;
  Vector3 to;
  std::optional<SegmentHit> best;
  int triangle_index = -1;

  // The tree does not hand out triangles in order of distance, so each is tested in full. On equal
  // fractions the earlier one stays.
  void processTriangle(btVector3* triangle, int part_id, int index) override {
    (void)part_id;
    const auto hit = RayShapeCast::Triangle(from, to, BM::FromBt(triangle[0]), BM::FromBt(triangle[1]),
                                            BM::FromBt(triangle[2]));
    if (!hit || (best && best->fraction <= hit->fraction)) return;
    best = SegmentHit{hit->fraction, hit->normal.Normalized()};
    triangle_index = index;
  }
};

}  // namespace

ColliderShape::~ColliderShape() = default;

std::unique_ptr<ColliderShape> ColliderShape::MakeBox(const Vector3& half_extents) {
  auto made = std::unique_ptr<ColliderShape>(new ColliderShape(Kind::Box));
  made->half_extents_ = Abs(half_extents);
  const Vector3& h = made->half_extents_;
  auto box = std::make_unique<btBoxShape>(BM::ToBt(h));
  // Bullet stores the box reduced by its margin, so a margin above the smallest half extent would
  // make that inner box negative. A plate with a half thickness of 0.01 gets a margin of 0.01.
  box->setMargin(std::min({kConvexMargin, h.x, h.y, h.z}));
  made->shape_ = std::move(box);
  made->local_bounds_ = Bounds(Vector3::kZero, h * 2.0f);
  made->volume_ = 8.0f * h.x * h.y * h.z;
  return made;
}

std::unique_ptr<ColliderShape> ColliderShape::MakeSphere(float radius) {
  auto made = std::unique_ptr<ColliderShape>(new ColliderShape(Kind::Sphere));
  made->radius_ = std::fabs(radius);
  made->shape_ = std::make_unique<btSphereShape>(made->radius_);
  made->local_bounds_ = Bounds(Vector3::kZero, Vector3::kOne * (2.0f * made->radius_));
  made->volume_ = 4.0f / 3.0f * std::numbers::pi_v<float> * std::pow(made->radius_, 3.0f);
  return made;
}

std::unique_ptr<ColliderShape> ColliderShape::MakeCapsule(float radius, float half_segment, int axis) {
  auto made = std::unique_ptr<ColliderShape>(new ColliderShape(Kind::Capsule));
  made->radius_ = std::fabs(radius);
  made->half_segment_ = std::max(0.0f, half_segment);
  made->axis_ = std::clamp(axis, 0, 2);
  const float r = made->radius_;
  // Bullet's capsule height is the straight part between the cap centres, not the total.
  const float height = 2.0f * made->half_segment_;
  switch (made->axis_) {
    case 0:
      made->shape_ = std::make_unique<btCapsuleShapeX>(r, height);
      break;
    case 2:
      made->shape_ = std::make_unique<btCapsuleShapeZ>(r, height);
      break;
    default:
      made->shape_ = std::make_unique<btCapsuleShape>(r, height);
      break;
  }
  // With radius 0.5 and half segment 0.5 along y, the size is (1, 1 + 1, 1), which is the total
  // height of 2.
  Vector3 size = Vector3::kOne * (2.0f * r);
  size[made->axis_] += height;
  made->local_bounds_ = Bounds(Vector3::kZero, size);
  // A cylinder plus the two caps as one sphere, with pi r^2 taken out: r = 0.5 and height 1 give
  // 0.785 * 1.667 = 1.31.
  made->volume_ = std::numbers::pi_v<float> * r * r * (height + 4.0f / 3.0f * r);
  return made;
}

std::unique_ptr<ColliderShape> ColliderShape::MakeConvexHull(const PhysicsMesh& mesh, const Vector3& scale) {
  const std::vector<Vector3> points = ScaledPoints(mesh, scale);
  // Fewer than four points cannot enclose a volume; the check also keeps points[0] below valid.
  if (points.size() < 4) return nullptr;
  btConvexHullComputer exact;
  // Bullet reads three floats in a row from each point, so Vector3 must keep x, y and z adjacent.
  // Zero shrink leaves the surface where the points put it.
  exact.compute(&points[0].x, static_cast<int>(sizeof(Vector3)), static_cast<int>(points.size()), 0.0f, 0.0f);
  HullFaces faces = FacesOf(exact);
  // Rejects flat or degenerate point sets, which have no inside for the plane test to rely on.
  if (faces.planes.size() < 4 || faces.volume <= 0.0f) return nullptr;

  btConvexHullComputer shrunk;
  const float shift = shrunk.compute(&points[0].x, static_cast<int>(sizeof(Vector3)),
                                     static_cast<int>(points.size()), kConvexMargin, kHullShrinkClamp);
  // A shift that is not positive means that no shrinking took place, so the exact hull is used
  // with a margin of zero. Otherwise the margin must equal the actual shift, which may be less
  // than requested, to bring the surface back out.
  const btConvexHullComputer& source = shift > 0.0f ? shrunk : exact;
  auto hull = std::make_unique<btConvexHullShape>();
  // Passing false puts off the bounding box update; the single recalcLocalAabb after the loop is
  // then required.
  for (int i = 0; i < source.vertices.size(); ++i) hull->addPoint(source.vertices[i], false);
  hull->recalcLocalAabb();
  hull->setMargin(shift > 0.0f ? shift : 0.0f);

  auto made = std::unique_ptr<ColliderShape>(new ColliderShape(Kind::ConvexHull));
  made->planes_ = std::move(faces.planes);
  made->volume_ = faces.volume;
  std::vector<Vector3> corners;
  corners.reserve(static_cast<std::size_t>(exact.vertices.size()));
  for (int i = 0; i < exact.vertices.size(); ++i) corners.push_back(BM::FromBt(exact.vertices[i]));
  made->local_bounds_ = BoundsOf(corners);
  made->shape_ = std::move(hull);
  return made;
}

std::unique_ptr<ColliderShape> ColliderShape::MakeTriangleMesh(const PhysicsMesh& mesh,
                                                               const Vector3& scale) {
  if (mesh.TriangleCount() == 0) return nullptr;
  auto made = std::unique_ptr<ColliderShape>(new ColliderShape(Kind::TriangleMesh));
  const std::vector<Vector3> points = ScaledPoints(mesh, scale);
  // Bullet's mesh interface keeps pointers to these arrays and copies nothing. They are members so
  // that they live as long as the shape, and must not be resized once it is built.
  made->mesh_vertices_.reserve(points.size() * 3);
  for (const Vector3& p : points) {
    made->mesh_vertices_.insert(made->mesh_vertices_.end(), {p.x, p.y, p.z});
  }
  made->mesh_indices_.assign(mesh.indices.begin(), mesh.indices.end());
  // A mirroring scale turns the winding inside out; swapping two corners restores it.
  if (scale.x * scale.y * scale.z < 0.0f) {
    // Triangle (0, 1, 2) becomes (0, 2, 1). It is done on the copy, so the shared mesh keeps its
    // own order.
    for (std::size_t t = 0; t + 2 < made->mesh_indices_.size(); t += 3) {
      std::swap(made->mesh_indices_[t + 1], made->mesh_indices_[t + 2]);
    }
  }
  made->mesh_interface_ = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh.TriangleCount()), made->mesh_indices_.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(points.size()), made->mesh_vertices_.data(), static_cast<int>(3 * sizeof(btScalar)));
  // The tree is built right here from the arrays, so vertices and indices must be final by now.
  // The flag asks for quantized, more compact tree nodes.
  made->shape_ = std::make_unique<btBvhTriangleMeshShape>(made->mesh_interface_.get(), true);
  made->local_bounds_ = BoundsOf(points);
  return made;
}

std::optional<SegmentHit> ColliderShape::Cast(const Vector3& from, const Vector3& to,
                                              int& triangle_index) const {
  // Reset first, so that kinds without triangles and misses report -1.
  triangle_index = -1;
  switch (kind_) {
    case Kind::Box:
      return RayShapeCast::Box(from, to, half_extents_);
    case Kind::Sphere:
      return RayShapeCast::Sphere(from, to, radius_);
    case Kind::Capsule:
      return RayShapeCast::Capsule(from, to, radius_, half_segment_, axis_);
    case Kind::ConvexHull:
      return RayShapeCast::ConvexHull(from, to, planes_);
    case Kind::TriangleMesh: {
      NearestTriangle nearest;
      nearest.from = from;
      nearest.to = to;
      // The cast relies on kind_ matching the object in shape_, which the factories set together.
      // Bullet's method is not const, though the query leaves the shape's geometry as it is.
      static_cast<btBvhTriangleMeshShape&>(*shape_).performRaycast(&nearest, BM::ToBt(from), BM::ToBt(to));
      triangle_index = nearest.triangle_index;
      return nearest.best;
    }
  }
  return std::nullopt;
}

}  // namespace engine
