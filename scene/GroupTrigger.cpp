/*
 * Turns a polyline into a mesh and a chain of box colliders, one child object per pair of
 * neighbouring points. SetPoints stores the points, rebuilds the mesh and sets a dirty flag;
 * GenerateColliders does its work only while that flag is set. A TriggerCheck on the polyline's
 * own object is the listener of the segment checks and asks back here for distance and thickness.
 * Width, height, anchor and usage tag are read during building, so they must be set before the
 * points.
 */
#include "scene/GroupTrigger.h"

#include <limits>
#include <string>

#include "persistence/context/RuntimeContext.h"
#include "persistence/entities/RuntimeSelectable.h"
#include "persistence/entities/RuntimeUtility.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "scene/GroupTriggerSelectable.h"
#include "scene/TriggerCheck.h"
#include "scene/TriggerMeshBuilder.h"

using engine::Vector3;

// Each call adds another GroupTrigger, while a TriggerCheck already on the object is kept.
GroupTrigger& GroupTrigger::AddTo(engine::SceneObject& object) {
  if (object.GetComponent<TriggerCheck>() == nullptr) object.AddComponent<TriggerCheck>();
  return object.AddComponent<GroupTrigger>();
}

void GroupTrigger::Awake() {
  // The trigger component answers for the polyline even before it has two points.
  if (GetComponent<TriggerCheck>() == nullptr) Owner().AddComponent<TriggerCheck>();
  EnsureCreated();
}

// Called from Awake and from the methods that need the layer or materials, so these also work
// before Awake has run. The flash material is picked up once, together with the simple one; a
// later change of the shared material is not followed here.
void GroupTrigger::EnsureCreated() {
  if (trigger_layer < 0) trigger_layer = engine::LayerMask::NameToLayer("TeachTrigger");
  if (simple_material == nullptr) {
    simple_material = std::make_shared<engine::Material>("Standard");
    flash_material = RuntimeContext::flash_mat;
    active_material = trigger_flash && flash_material ? flash_material : simple_material;
  }
}

void GroupTrigger::SetPoints(std::span<const Vector3> points, bool generate_colliders) {
  EnsureCreated();
  engine::Transform& transform = GetTransform();
  if (transform.ChildCount() > 0) DestroyChildren(transform);
  // The old vector is destroyed before the new one is filled, so the span must not view this
  // object's own positions. CloneFrom passes a local copy, which keeps even cloning from itself
  // valid.
  positions.emplace(points.begin(), points.end());
  mesh = TriggerMeshBuilder::BuildMesh(*positions, width, height, depthAnchor);
  // Stays set when colliders are not requested now, so a later GenerateColliders still builds
  // them.
  colliders_dirty = true;
  if (generate_colliders) GenerateColliders();
}

void GroupTrigger::GenerateColliders() {
  EnsureCreated();
  if (colliders_dirty && positions && positions->size() >= 2) {
    const std::vector<Vector3>& points = *positions;
    const int n = static_cast<int>(points.size());
    engine::SceneObject& object = Owner();
    if (object.GetComponent<RuntimeSelectable>() == nullptr) {
      object.AddComponent<GroupTriggerSelectable>().InstanceId = InstanceId;
    }
    TriggerCheck* own = object.GetComponent<TriggerCheck>();
    if (own == nullptr) own = &object.AddComponent<TriggerCheck>();
    // The functions hold a handle, not this: the trigger may outlive this component.
    const engine::Ref<GroupTrigger> self = this;
    // Once this component is gone the answer is 0 and proj is left untouched.
    own->SetDisFunction([self](const Vector3& pos, const Vector3& dir, Vector3& proj) {
      return self ? self->DistanceToPoint(pos, dir, proj) : 0.0f;
    });
    own->SetThickFunction([self] { return self ? self->GetTriggerThick() : 0.0f; });

    engine::Transform& transform = GetTransform();
    // Drops children beyond the n - 1 segments needed: with 3 points and 4 children, indices 3 and
    // 2 go, and 0 and 1 are reused.
    for (int i = transform.ChildCount() - 1; i >= n - 1; --i) {
      engine::Object::Destroy(transform.GetChild(i)->Owner());
    }

    // The middle of the point list, not of the length: 3 points give index 1, 4 points the average
    // of indices 1 and 2. It is then raised by half the height.
    if (n % 2 == 1) {
      Center = points[static_cast<std::size_t>(n / 2)];
    } else {
      Center = (points[static_cast<std::size_t>(n / 2 - 1)] + points[static_cast<std::size_t>(n / 2)]) * 0.5f;
    }
    Center.y += height * 0.5f;

    // A collision boundary gets solid boxes on its own layer; other usages get trigger boxes that
    // let bodies through.
    const bool solid = usage_tag == kCollisionBoundary;
    const int layer = solid ? engine::LayerMask::NameToLayer("Boundry") : trigger_layer;
    for (int k = 1; k < n; ++k) {
      segment = {points[static_cast<std::size_t>(k - 1)], points[static_cast<std::size_t>(k)]};
      engine::SceneObject* child = nullptr;
      // Segment k lives at child index k - 1; an absent or already destroyed child is replaced by
      // a new one.
      if (engine::Transform* existing = transform.GetChild(k - 1);
          existing != nullptr && existing->IsAlive() && existing->Owner().IsAlive()) {
        child = &existing->Owner();
      } else {
        child = &engine::SceneObject::Create("Segment" + std::to_string(k), transform);
      }
      TriggerCheck* check = child->GetComponent<TriggerCheck>();
      if (check == nullptr) check = &child->AddComponent<TriggerCheck>();
      auto* box = child->GetComponent<engine::BoxCollider>();
      if (box == nullptr) box = &child->AddComponent<engine::BoxCollider>();

      // A negative layer means the name was not found, and the child keeps the layer it has.
      if (layer >= 0) child->SetLayer(layer);
      box->SetIsTrigger(!solid);
      box->SetSize(segment.GetSize(height, width));
      box->SetCenter(TriggerSegment::GetCenterOffset(height, width, depthAnchor));
      // Always from the segment's own rotation, so a reused child does not keep turning.
      engine::Transform& placed = child->GetTransform();
      placed.SetRotation(segment.GetRotation());
      placed.Rotate(Vector3::kUp, 90.0f, engine::Space::Self);
      placed.SetPosition(segment.GetMidpoint());
      check->SetListener(own);
    }
  }
  // Cleared even with fewer than two points, so further calls do nothing until SetPoints runs
  // again.
  colliders_dirty = false;
}

// Takes over the points only; width, height and usage tag stay this object's own.
void GroupTrigger::CloneFrom(const GroupTrigger* other) {
  if (other == nullptr || !other->positions) return;
  const std::vector<Vector3> points = *other->positions;
  SetPoints(points, true);
}

void GroupTrigger::SetFlashable(bool blink) {
  EnsureCreated();
  trigger_flash = blink;
  active_material = blink ? flash_material : simple_material;
}

float GroupTrigger::DistanceToPoint(const Vector3& pos, const Vector3& dir, Vector3& proj) const {
  proj = pos;
  if (!positions || positions->size() < 2) return 0.0f;
  const std::vector<Vector3>& points = *positions;
  const std::size_t segments = points.size() - 1;
  // A direction shorter than about 0.00001 counts as none, and the smallest distance over the
  // segments is returned.
  if (dir.SqrMagnitude() < 1e-10f) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < segments; ++i) {
      const float d = RuntimeUtility::DisPoint2Line(pos, points[i], points[i + 1], proj, true);
      if (d < best) best = d;
    }
    return best;
  }
  // With a direction, the segment is chosen by its nearest start point. For points (0,0,0),
  // (0,0,10), (5,0,10) and pos (4,0,9) the squared distances are 97 and 17, so segment 1 is used.
  // The last point is no candidate, which keeps nearest + 1 in range.
  std::size_t nearest = 0;
  float nearest_sq = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < segments; ++i) {
    const float d = (points[i] - pos).SqrMagnitude();
    if (d < nearest_sq) {
      nearest_sq = d;
      nearest = i;
    }
  }
  return RuntimeUtility::DisPoint2Line(pos, points[nearest], points[nearest + 1], proj, false);
}

void GroupTrigger::DestroyChildren(engine::Transform& parent) {
  // Counting down keeps the remaining indices valid even if a child leaves the list at once.
  for (int i = parent.ChildCount() - 1; i >= 0; --i) {
    if (engine::Transform* child = parent.GetChild(i)) engine::Object::Destroy(child->Owner());
  }
}
