/*
 * Moves a content rectangle inside a view in response to drags, the wheel and its own momentum.
 * Pointer handlers set the content position directly, while LateUpdate springs it back, lets it
 * glide, measures the drag speed and reports changes. Edge handling rests on both bounds being in
 * the view's local space, where CalculateOffset finds the correction that closes a gap. The state
 * kept by NotifyIfMoved doubles as the starting point for measuring speed, so its place at the end
 * of LateUpdate matters.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/CloneMap.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {
namespace {

constexpr float kEdgeTolerance = 0.001f;

/// Resistance of an elastic overshoot: grows with the overshoot, never past the view size.
float RubberDelta(float over_stretching, float view_size) {
  if (view_size <= 0.0f) return 0.0f;
  // Pulling 100 units too far in a view of 200 gives 1 - 1 / 1.275, about 0.216, and so a shift of
  // about 43 units.
  const float resisted = 1.0f - 1.0f / (std::fabs(over_stretching) * 0.55f / view_size + 1.0f);
  return resisted * view_size * (over_stretching < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

// Copies the set-up but not the running state: a copy starts at rest, not dragging, and without
// the listeners of the original.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Behaviour(other),
      content_(other.content_),
      viewport_(other.viewport_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movement_(other.movement_),
      elasticity_s_(other.elasticity_s_),
      inertia_(other.inertia_),
      deceleration_rate_(other.deceleration_rate_),
      scroll_sensitivity_(other.scroll_sensitivity_) {}

// The copy constructor takes both references over unchanged, so they are passed to the map here to
// be redirected for a clone.
void ScrollRect::RemapReferences(const CloneMap& map) {
  map.Remap(content_);
  map.Remap(viewport_);
}

void ScrollRect::SetContent(RectTransform* content) {
  content_ = Ref<RectTransform>(content);
}

void ScrollRect::SetViewport(RectTransform* viewport) {
  viewport_ = Ref<RectTransform>(viewport);
}

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* viewport = viewport_.Get()) return viewport;
  // Null when the object's transform is not a RectTransform, so callers have to check.
  return dynamic_cast<RectTransform*>(&GetTransform());
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
  const RectTransform* view = Viewport();
  if (view == nullptr) return {};
  const Rect r = view->GetRect();
  return {r.Min(), r.Max()};
}

ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
  const RectTransform* content = content_.Get();
  const RectTransform* view = Viewport();
  if (content == nullptr || view == nullptr) return {};
  // Starts inside out, so that the first corner replaces both ends on each axis.
  Bounds2 bounds{{Mathf::kInfinity, Mathf::kInfinity}, {Mathf::kNegativeInfinity, Mathf::kNegativeInfinity}};
  for (const Vector3& corner : content->GetWorldCorners()) {
    const Vector3 local = view->InverseTransformPoint(corner);
    bounds.min = Vector2::Min(bounds.min, {local.x, local.y});
    bounds.max = Vector2::Max(bounds.max, {local.x, local.y});
  }
  // Content smaller than the view is treated as view-sized around its pivot, so it rests
  // where its pivot puts it instead of jittering between the edges.
  const Bounds2 view_bounds = ViewBounds();
  const Vector2 pivot = content->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    // With a view 300 high, content 100 high and the pivot at the top (y = 1), the excess of 200
    // is added below and the top edge stays put.
    const float excess = view_bounds.Size()[axis] - bounds.Size()[axis];
    if (excess <= 0.0f) continue;
    bounds.min[axis] -= excess * pivot[axis];
    bounds.max[axis] += excess * (1.0f - pivot[axis]);
  }
  return bounds;
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset;
  if (movement_ == MovementType::Unrestricted) return offset;
  const Bounds2 view = ViewBounds();
  Bounds2 content = ContentBounds();
  content.min += delta;
  content.max += delta;
  const bool enabled[2] = {horizontal_, vertical_};
  for (int axis = 0; axis < 2; ++axis) {
    if (!enabled[axis]) continue;
    // A negative value is a gap before the content's lower edge, and a positive max_offset is a
    // gap after its upper edge. With the view at 0..100 and the content at 20..300, the offset is
    // -20, which closes the gap. Content is at least view-sized here, so the two gaps do not
    // compete.
    const float min_offset = view.min[axis] - content.min[axis];
    const float max_offset = view.max[axis] - content.max[axis];
    if (min_offset < -kEdgeTolerance) {
      offset[axis] = min_offset;
    } else if (max_offset > kEdgeTolerance) {
      offset[axis] = max_offset;
    }
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  const Vector2 current = content->AnchoredPosition();
  // A locked axis keeps its present value, whatever the caller worked out for it.
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (position != current) content->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& event) {
  (void)event;
  // Ends a glide left over from an earlier release, so the content stops under the pointer.
  velocity_ = Vector2::kZero;
}

void ScrollRect::OnScroll(PointerEventData& event) {
  RectTransform* content = content_.Get();
  // A drag places the content relative to where it started, so a wheel step taken meanwhile would
  // be overwritten by the next drag event.
  if (dragging_ || !IsActiveAndEnabled() || content == nullptr) return;
  // Turning the wheel up shows what lies above: the content moves down.
  Vector2 delta(event.scroll_delta.x, -event.scroll_delta.y);
  // A plain wheel on a one-way view scrolls along that way.
  if (!vertical_ && std::fabs(delta.y) > std::fabs(delta.x)) delta = Vector2(-delta.y, 0.0f);
  // Locked axes are cleared after the swap above, which still needs the y value. With vertical
  // off, a wheel step up of 1 becomes (1, 0) and moves the content right.
  if (!horizontal_) delta.x = 0.0f;
  if (!vertical_) delta.y = 0.0f;
  const Vector2 current = content->AnchoredPosition();
  Vector2 position = current + delta * scroll_sensitivity_;
  // The full correction applies to elastic movement too, so the wheel does not overshoot.
  if (movement_ != MovementType::Unrestricted) position += CalculateOffset(position - current);
  velocity_ = Vector2::kZero;
  SetContentAnchoredPosition(position);
  NotifyIfMoved();
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
  RectTransform* view = Viewport();
  if (!IsActiveAndEnabled() || content_.Get() == nullptr || view == nullptr) return;
  Vector2 local;
  // Without a local start point there is nothing to measure from, so no drag begins.
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, event.position, local)) return;
  pointer_start_local_ = local;
  content_start_position_ = content_->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& event) {
  RectTransform* view = Viewport();
  if (!dragging_ || !IsActiveAndEnabled() || content_.Get() == nullptr || view == nullptr) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, event.position, local)) return;
  // Measured from the start of the drag rather than from the last event, so errors and resistance
  // do not build up.
  Vector2 position = content_start_position_ + (local - pointer_start_local_);
  const Vector2 offset = CalculateOffset(position - content_->AnchoredPosition());
  // Puts the content exactly on the edge. Elastic movement then lets it out again by the reduced
  // amount, so a pull of 100 in a view of 200 shows as about 43; clamped movement stays on the
  // edge.
  position += offset;
  if (movement_ == MovementType::Elastic) {
    const Bounds2 view_bounds = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
      if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], view_bounds.Size()[axis]);
    }
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& event) {
  (void)event;
  // The velocity is kept, as LateUpdate uses it for the glide or the spring.
  dragging_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2::kZero;
}

void ScrollRect::LateUpdate() {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  const float dt = Time::UnscaledDeltaTime();
  // Also protects the division by dt in the speed measurement below.
  if (dt <= 0.0f) return;
  const Vector2 offset = CalculateOffset(Vector2::kZero);
  if (!dragging_ && (offset != Vector2::kZero || velocity_ != Vector2::kZero)) {
    const Vector2 current = content->AnchoredPosition();
    Vector2 position = current;
    for (int axis = 0; axis < 2; ++axis) {
      if (movement_ == MovementType::Elastic && offset[axis] != 0.0f) {
        float speed = velocity_[axis];
        // SmoothDamp updates speed in place, so the spring takes over the glide's velocity when
        // the content runs past an edge.
        position[axis] = Mathf::SmoothDamp(current[axis], current[axis] + offset[axis], speed, elasticity_s_,
                                           Mathf::kInfinity, dt);
        velocity_[axis] = std::fabs(speed) < 1.0f ? 0.0f : speed;
      } else if (inertia_) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a
        // speed of 1000 falls to about 367 after half a second, however many frames that took.
        // Below 1 unit per second it stops.
        velocity_[axis] *= std::pow(deceleration_rate_, dt);
        if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0.0f;
      }
    }
    // A clamped glide may have stepped over the edge in this frame, so it is pulled back before
    // being applied.
    if (movement_ == MovementType::Clamped) position += CalculateOffset(position - current);
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia_) {
    // Must come before NotifyIfMoved, which overwrites previous_position_ and would make the
    // measured speed zero.
    const Vector2 measured = (content->AnchoredPosition() - previous_position_) / dt;
    // Blends the new speed in gradually, with a weight of 0.2 at a dt of 0.02, so one uneven frame
    // does not decide the release speed.
    velocity_ = Vector2::Lerp(velocity_, measured, dt * 10.0f);
  }
  NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
  const RectTransform* content = content_.Get();
  if (content == nullptr) return;
  const Bounds2 view = ViewBounds();
  const Bounds2 bounds = ContentBounds();
  const Vector2 position = content->AnchoredPosition();
  // The bounds are compared as well, so resizing the view or the content also notifies.
  if (view == previous_view_ && bounds == previous_content_ && position == previous_position_) return;
  previous_view_ = view;
  previous_content_ = bounds;
  previous_position_ = position;
  // Invoked after the state is stored, so a listener that leads back here does not report the same
  // change again.
  on_value_changed_.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
  const Bounds2 view = ViewBounds();
  const Bounds2 content = ContentBounds();
  Vector2 normalized;
  for (int axis = 0; axis < 2; ++axis) {
    // With the view at 0..100 and the content at -50..250, 200 units are hidden and the position
    // is 50 / 200 = 0.25. An overshoot gives values below 0 or above 1.
    const float hidden = content.Size()[axis] - view.Size()[axis];
    if (hidden <= kEdgeTolerance) {
      // Nothing is hidden, so dividing would be meaningless; the answer is one end or the other.
      normalized[axis] = view.min[axis] > content.min[axis] + kEdgeTolerance ? 1.0f : 0.0f;
    } else {
      normalized[axis] = (view.min[axis] - content.min[axis]) / hidden;
    }
  }
  return normalized;
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
  SetNormalizedAxis(position.x, 0);
  SetNormalizedAxis(position.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  const Bounds2 view = ViewBounds();
  const Bounds2 bounds = ContentBounds();
  const float hidden = bounds.Size()[axis] - view.Size()[axis];
  // The reverse of NormalizedPosition: 0.25 with 200 hidden units puts the content's lower edge 50
  // units before the view's. Listeners hear of the move from a later NotifyIfMoved, not from here.
  const float wanted_min = view.min[axis] - value * hidden;
  Vector3 local = content->LocalPosition();
  const float moved = local[axis] + wanted_min - bounds.min[axis];
  // Tiny differences are ignored, which also leaves the current velocity alone.
  if (std::fabs(local[axis] - moved) > 0.01f) {
    local[axis] = moved;
    content->SetLocalPosition(local);
    velocity_[axis] = 0.0f;
  }
}

}  // namespace engine
