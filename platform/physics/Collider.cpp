/*
 * Connects a collider component to its PhysicsWorld and answers queries about that one collider.
 * Enabling adds it to the world of its owner, and later changes are passed on while world_ is set.
 * WorldBounds and Raycast first have the world bring the shape up to date, then place it with the
 * current transform. The shape already contains the scale, so the pose used for them is rotation
 * and position alone.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

using BM = BulletMath;

// proxy_ and world_ are left out on purpose of the copied state: they stay null, because the proxy
// stands for the other collider.
Collider::Collider(const Collider& other)
    : Behaviour(other), is_trigger_(other.is_trigger_), material_(other.material_) {}

Collider::~Collider() {
  // Normally OnDisable / OnDestroy did this; a collider released without them must not
  // leave a dangling proxy or undelivered exits behind.
  if (world_ != nullptr) world_->ReleaseCollider(*this);
}

void Collider::OnEnable() {
  PhysicsWorld::Of(Owner().GetWorld()).AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_ != nullptr) world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (world_ != nullptr) world_->ReleaseCollider(*this);
}

void Collider::SetIsTrigger(bool is_trigger) {
  if (is_trigger_ == is_trigger) return;
  is_trigger_ = is_trigger;
  if (world_ != nullptr) world_->ColliderSettingsChanged(*this);
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
  material_ = std::move(material);
}

void Collider::ShapeChanged() {
  if (world_ != nullptr) world_->ColliderShapeChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // Null at two steps: no proxy means not in the world, and a proxy without a body means static.
  return proxy_ != nullptr && proxy_->body != nullptr ? proxy_->body->body : nullptr;
}

Collider::Frame Collider::CurrentFrame() const {
  const Transform& transform = GetTransform();
  return {transform.TransformPoint(ShapeCentre()), transform.Rotation(), transform.LossyScale()};
}

Bounds Collider::WorldBounds() const {
  if (proxy_ == nullptr) return Bounds(GetTransform().Position(), Vector3::kZero);
  // The proxy and shape are tested again after this call, since bringing the shape up to date can
  // leave none: BuildShape may return null.
  world_->EnsureShapeCurrent(const_cast<Collider&>(*this));
  if (proxy_ == nullptr || !proxy_->shape) return Bounds(GetTransform().Position(), Vector3::kZero);
  const Frame frame = CurrentFrame();
  const Bounds& local = proxy_->shape->LocalBounds();
  // Extents of a rotated box: the absolute rotation matrix applied to the local extents.
  const Vector3 axes[3] = {frame.rotation * Vector3::kRight, frame.rotation * Vector3::kUp,
                           frame.rotation * Vector3::kForward};
  Vector3 extents;
  for (int row = 0; row < 3; ++row) {
    // For example, a quarter turn about y takes local extents (1, 2, 3) to (3, 2, 1). Without the
    // absolute values, opposite signs would cancel and the box would come out too small.
    extents[row] = std::fabs(axes[0][row]) * local.extents.x + std::fabs(axes[1][row]) * local.extents.y +
                   std::fabs(axes[2][row]) * local.extents.z;
  }
  Bounds world;
  world.center = frame.position + frame.rotation * local.center;
  world.extents = extents;
  return world;
}

std::optional<RaycastHit> Collider::Raycast(const Vector3& origin, const Vector3& direction,
                                            float max_distance) const {
  // NaN needs its own test: it is not <= 0, and fmin below would drop it and cast the full length.
  if (proxy_ == nullptr || !BM::IsFinite(origin) || std::isnan(max_distance) || max_distance <= 0.0f) {
    return std::nullopt;
  }
  const Vector3 unit = direction.Normalized();
  if (unit == Vector3::kZero || !BM::IsFinite(unit)) return std::nullopt;
  world_->EnsureShapeCurrent(const_cast<Collider&>(*this));
  if (proxy_ == nullptr || !proxy_->shape) return std::nullopt;
  // The default distance is infinite, and infinity times a zero component of the direction is NaN,
  // so the segment gets a finite end at most 1e6 away.
  const float length = std::fmin(max_distance, 1.0e6f);
  const Frame frame = CurrentFrame();
  const btTransform pose = BM::Pose(frame.position, frame.rotation);
  const btTransform to_shape = pose.inverse();
  int triangle = -1;
  // The ray is moved into the shape's frame instead of moving the shape. The pose has no scale, so
  // lengths are unchanged and the fraction found there holds in the world too.
  const auto hit = proxy_->shape->Cast(BM::FromBt(to_shape * BM::ToBt(origin)),
                                       BM::FromBt(to_shape * BM::ToBt(origin + unit * length)), triangle);
  if (!hit) return std::nullopt;
  RaycastHit found;
  // The fraction is of the shortened segment, so it is multiplied by length and not by
  // max_distance.
  found.distance = hit->fraction * length;
  found.point = origin + unit * found.distance;
  found.normal = (frame.rotation * hit->normal).Normalized();
  found.triangle_index = triangle;
  found.collider = Ref<Collider>(const_cast<Collider*>(this));
  found.rigidbody = Ref<Rigidbody>(AttachedRigidbody());
  return found;
}

}  // namespace engine
