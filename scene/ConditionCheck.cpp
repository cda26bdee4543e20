#include "scene/ConditionCheck.h"

#include <cmath>

#include "persistence/entities/RuntimeUtility.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "scene/TriggerCheck.h"

namespace {

using engine::Vector3;

// A direction this short counts as none (the usual vector equality tolerance).
bool IsZeroDirection(const Vector3& direction) {
  return direction.SqrMagnitude() < 1e-10f;
}

// Half-width of an axis-aligned box along a direction: each axis counts by magnitude, so
// that a diagonal heading cannot cancel the width of one axis against another's.
float SupportHalfWidth(const Vector3& extents, const Vector3& direction) {
  return std::fabs(extents.x * direction.x) + std::fabs(extents.y * direction.y) +
         std::fabs(extents.z * direction.z);
}

// Half-width of a box collider along a direction, measured on the box's own turned axes; other
// shapes fall back to their world axis-aligned box.
float ShapeHalfWidth(const engine::Collider& collider, const engine::Bounds& bounds,
                     const Vector3& direction) {
  const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider);
  if (box == nullptr) return SupportHalfWidth(bounds.extents, direction);
  const engine::Transform& transform = box->GetTransform();
  const Vector3 scale = transform.LossyScale();
  const Vector3 size = box->Size();
  return 0.5f * (std::fabs(size.x * scale.x * Vector3::Dot(transform.Right(), direction)) +
                 std::fabs(size.y * scale.y * Vector3::Dot(transform.Up(), direction)) +
                 std::fabs(size.z * scale.z * Vector3::Dot(transform.Forward(), direction)));
}

// Outside the thickness band: distance to its near face; inside it: 0.
float BeyondBand(float d, float t) {
  if (d > t) return d - t;
  if (d < -t) return d + t;
  return 0.0f;
}

}  // namespace

void ConditionCheck::Awake() {
  myTransform = &GetTransform();
  m_GetValue = false;
  OnAwake();
}

void ConditionCheck::Reset() {
  m_GetValue = false;
}

void ConditionCheck::OnStart() {
  _collider = GetComponent<engine::Collider>();
}

bool ConditionCheck::isGroupTrigger() const {
  return distanceFunction && thickFunction;
}

void ConditionCheck::SetListener(TriggerCheck* trigger) {
  listener = trigger;
}

const engine::Collider* ConditionCheck::LiveCollider() const {
  const engine::Collider* collider = _collider.Get();
  return (collider != nullptr && collider->IsInWorld()) ? collider : nullptr;
}

void ConditionCheck::UpdateBounds() {
  const engine::Collider* collider = LiveCollider();
  if (collider == nullptr) return;
  engine::Transform& transform = GetTransform();
  local_bounds = RuntimeUtility::CalculateLocalBounds(transform, false);
  rotated_bounds = AnyBounds(transform.Forward(), transform.Right());
  rotated_bounds.SetCenter(collider->WorldBounds().center);
  rotated_bounds.SetSize(local_bounds.Size());
}

float ConditionCheck::GetThick(const Vector3& direction) const {
  if (thickFunction) return thickFunction();
  const engine::Collider* collider = LiveCollider();
  if (collider == nullptr) return 0.0f;
  return ShapeHalfWidth(*collider, collider->WorldBounds(), direction);
}

float ConditionCheck::BoxThick(const engine::Bounds& bounds, const Vector3& direction) const {
  // GetThick without measuring the collider a second time.
  if (thickFunction) return thickFunction();
  const engine::Collider* collider = LiveCollider();
  return collider != nullptr ? ShapeHalfWidth(*collider, bounds, direction) : 0.0f;
}

float ConditionCheck::DistaceTo(const Vector3& point, const Vector3& direction, bool include_thick) const {
  if (distanceFunction) {
    Vector3 nearest = point;
    float d = distanceFunction(point, direction, nearest);
    if (Vector3::Dot(nearest - point, direction) < 0.0f) d = -d;
    const float t = (include_thick && thickFunction) ? thickFunction() : 0.0f;
    return BeyondBand(d, t);
  }
  if (const engine::Collider* collider = LiveCollider()) {
    const engine::Bounds bounds = collider->WorldBounds();
    const Vector3 c = bounds.center;
    const Vector3 p{point.x, c.y, point.z};  // the measure is horizontal
    if (IsZeroDirection(direction)) return Vector3::Distance(p, c);
    const float s = Vector3::Dot(c - p, direction);
    if (!include_thick) return s;
    const float t = BoxThick(bounds, direction);
    return std::fabs(s) < t ? s : s - t;
  }
  const Vector3 position = GetTransform().Position();
  if (IsZeroDirection(direction)) return Vector3::Distance(point, position);
  return Vector3::Dot(position - point, direction);
}

float ConditionCheck::DistaceToSide(const Vector3& point, const Vector3& direction) const {
  if (distanceFunction) {
    Vector3 nearest = point;
    float d = distanceFunction(point, direction, nearest);
    if (Vector3::Dot(nearest - point, direction) < 0.0f) d = -d;
    return BeyondBand(d, thickFunction ? thickFunction() : 0.0f);
  }
  if (const engine::Collider* collider = LiveCollider()) {
    const engine::Bounds bounds = collider->WorldBounds();
    const Vector3 c = bounds.center;
    const Vector3 p{point.x, c.y, point.z};
    if (IsZeroDirection(direction)) return Vector3::Distance(p, c);
    return BeyondBand(Vector3::Dot(c - p, direction), BoxThick(bounds, direction));
  }
  const Vector3 position = GetTransform().Position();
  if (IsZeroDirection(direction)) return Vector3::Distance(point, position);
  return Vector3::Dot(position - point, direction);
}

bool ConditionCheck::Contains(const Vector3& point) const {
  if (distanceFunction) {
    Vector3 nearest = point;
    return std::fabs(distanceFunction(point, Vector3::kZero, nearest)) < 0.025f;
  }
  const engine::Collider* collider = LiveCollider();
  if (collider == nullptr) return false;
  const Vector3 c = collider->WorldBounds().center;
  const Vector3 p{point.x, c.y, point.z};
  const Vector3 v = c - p;
  // A ray from inside never meets the shape; from outside it meets the surface before the
  // centre. At the centre itself the direction is zero and nothing is hit either.
  return !collider->Raycast(p, v, 1.1f * v.Magnitude()).has_value();
}

bool ConditionCheck::Contains(const AnyBounds& bounds) const {
  if (LiveCollider() == nullptr) return false;
  return rotated_bounds.Contains(bounds);
}
