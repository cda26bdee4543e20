/*
 * Computes a UI rectangle from anchors, pivot and size delta and keeps it in step with the
 * Transform's local position. AdoptLocalPosition goes from local to anchored position, ApplyLayout
 * the other way, and synced_local_ remembers the last agreed x and y. Changes to the rectangle go
 * through ChangeRect, which captures the children's anchored positions against the old rectangle
 * before laying them out against the new one. The final size is not stored; GetRect derives it up
 * the parent chain.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"

namespace engine {

// Reading other through AnchoredPosition() first makes it adopt any pending local move;
// synced_local_ is declared later, so it copies the updated value. The parent cache starts empty
// in the copy.
RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchor_min_(other.anchor_min_),
      anchor_max_(other.anchor_max_),
      pivot_(other.pivot_),
      size_delta_(other.size_delta_),
      anchored_position_(other.AnchoredPosition()),
      synced_local_(other.synced_local_) {}

RectTransform& RectTransform::Ensure(SceneObject& object) {
  if (auto* rect = dynamic_cast<RectTransform*>(&object.GetTransform())) return *rect;
  return object.AddComponent<RectTransform>();
}

std::unique_ptr<Component> RectTransform::Clone() const {
  return std::make_unique<RectTransform>(*this);
}

// ---- layout -----------------------------------------------------------------------------

RectTransform* RectTransform::ParentRectTransform() const {
  if (Parent() != cached_parent_) {
    cached_parent_ = Parent();
    cached_parent_rect_ = dynamic_cast<RectTransform*>(Parent());
  }
  return cached_parent_rect_;
}

Rect RectTransform::ParentRect() const {
  const RectTransform* parent = ParentRectTransform();
  return parent != nullptr ? parent->GetRect() : Rect();
}

Vector2 RectTransform::AnchorReference() const {
  const Rect parent = ParentRect();
  // The pivot picks the point between the anchors: for anchors 0 to 0.5 and pivot 0.5 it is 0.25,
  // which in a parent running from -100 to 100 lies at -50.
  const Vector2 anchor = anchor_min_ + Vector2::Scale(anchor_max_ - anchor_min_, pivot_);
  return parent.Min() + Vector2::Scale(parent.Size(), anchor);
}

void RectTransform::AdoptLocalPosition() const {
  const Vector3 local = LocalPosition();
  // NaN equals nothing, so the first call always gets past this test.
  if (local.x == synced_local_.x && local.y == synced_local_.y) return;
  anchored_position_ = Vector2(local.x, local.y) - AnchorReference();
  synced_local_ = {local.x, local.y};
}

void RectTransform::ApplyLayout() {
  const Vector2 target = AnchorReference() + anchored_position_;
  synced_local_ = target;
  const Vector3 local = LocalPosition();
  if (local.x == target.x && local.y == target.y) return;
  // While this is set, OnLocalPlacementChanged ignores the write made here instead of adopting it.
  applying_ = true;
  SetLocalPosition({target.x, target.y, local.z});
  applying_ = false;
}

void RectTransform::CaptureChildren() const {
  for (const Transform* child : Children()) {
    if (const auto* rect = dynamic_cast<const RectTransform*>(child)) rect->AdoptLocalPosition();
  }
}

void RectTransform::RelayoutChildren() {
  for (Transform* child : Children()) {
    auto* rect = dynamic_cast<RectTransform*>(child);
    if (rect == nullptr) continue;
    // The child's own size may follow ours (stretch anchors), so its children move too.
    rect->CaptureChildren();
    rect->ApplyLayout();
    rect->RelayoutChildren();
  }
}

template <class Change>
void RectTransform::ChangeRect(Change&& change) {
  // Pending moves are adopted before the change, because AnchorReference could give a different
  // origin after it.
  AdoptLocalPosition();
  CaptureChildren();
  change();
  ApplyLayout();
  RelayoutChildren();
}

void RectTransform::OnLocalPlacementChanged() {
  if (applying_) return;
  AdoptLocalPosition();
}

void RectTransform::OnParentChanged() {
  // A world-keeping move rewrote the local position: adopt it. Otherwise the local
  // position is untouched and the anchored position holds, so re-lay against the new
  // parent (what Instantiate under a parent expects).
  const Vector3 local = LocalPosition();
  if (local.x != synced_local_.x || local.y != synced_local_.y) {
    anchored_position_ = Vector2(local.x, local.y) - AnchorReference();
    synced_local_ = {local.x, local.y};
  }
  CaptureChildren();
  ApplyLayout();
  RelayoutChildren();
}

// ---- properties -------------------------------------------------------------------------

void RectTransform::SetAnchorMin(const Vector2& anchor) {
  ChangeRect([&] { anchor_min_ = anchor; });
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
  ChangeRect([&] { anchor_max_ = anchor; });
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  ChangeRect([&] {
    anchor_min_ = min;
    anchor_max_ = max;
  });
}

void RectTransform::SetPivot(const Vector2& pivot) {
  ChangeRect([&] { pivot_ = pivot; });
}

Vector2 RectTransform::AnchoredPosition() const {
  AdoptLocalPosition();
  return anchored_position_;
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
  AdoptLocalPosition();
  anchored_position_ = position;
  // Size and pivot stay the same, so the children need no new layout.
  ApplyLayout();
}

void RectTransform::SetSizeDelta(const Vector2& size_delta) {
  ChangeRect([&] { size_delta_ = size_delta; });
}

Vector2 RectTransform::OffsetMin() const {
  return AnchoredPosition() - Vector2::Scale(size_delta_, pivot_);
}

Vector2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + Vector2::Scale(size_delta_, Vector2::kOne - pivot_);
}

void RectTransform::SetOffsetMin(const Vector2& offset) {
  ChangeRect([&] {
    // Moves the lower-left corner and keeps the opposite one: with size 100, pivot 0.5 and
    // anchored position 0, an offset of -30 gives shift 20, size 80 and position 10, so the upper
    // edge stays at 50.
    const Vector2 shift = offset - (anchored_position_ - Vector2::Scale(size_delta_, pivot_));
    size_delta_ -= shift;
    anchored_position_ += Vector2::Scale(shift, Vector2::kOne - pivot_);
  });
}

void RectTransform::SetOffsetMax(const Vector2& offset) {
  ChangeRect([&] {
    const Vector2 shift = offset - (anchored_position_ + Vector2::Scale(size_delta_, Vector2::kOne - pivot_));
    size_delta_ += shift;
    // The mirror case weights the shift by the pivot, which leaves the lower-left corner in place.
    anchored_position_ += Vector2::Scale(shift, pivot_);
  });
}

Rect RectTransform::GetRect() const {
  // For a parent 200 wide, anchors 0 to 1 and a size delta of -20 give 180; with pivot 0.5 that
  // runs from -90 to 90.
  const Vector2 size = Vector2::Scale(ParentRect().Size(), anchor_max_ - anchor_min_) + size_delta_;
  return Rect(-Vector2::Scale(size, pivot_), size);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const float span = ParentRect().Size()[i] * (anchor_max_[i] - anchor_min_[i]);
  Vector2 delta = size_delta_;
  delta[i] = size - span;
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool from_end = edge == Edge::Top || edge == Edge::Right;
  ChangeRect([&] {
    const float anchor = from_end ? 1.0f : 0.0f;
    anchor_min_[axis] = anchor;
    anchor_max_[axis] = anchor;
    size_delta_[axis] = size;
    const float position = inset + size * pivot_[axis];
    // From the far edge the position is negative: inset 10, size 40 and pivot 0.5 give -30, whose
    // outer edge lies at -10.
    anchored_position_[axis] = from_end ? -(inset + size * (1.0f - pivot_[axis])) : position;
  });
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = GetRect();
  return {Vector3(r.XMin(), r.YMin(), 0.0f), Vector3(r.XMin(), r.YMax(), 0.0f),
          Vector3(r.XMax(), r.YMax(), 0.0f), Vector3(r.XMax(), r.YMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  const Matrix4x4& to_world = LocalToWorldMatrix();
  // Each corner is transformed on its own, so a rotated element gives its true corners, not a
  // bounding box.
  for (Vector3& corner : corners) corner = to_world.MultiplyPoint3x4(corner);
  return corners;
}

}  // namespace engine
