/*
 * Holds a value between two limits and maps it both ways: to anchors for drawing, and from a
 * pointer position for input. Changes pass through Set, which clamps, stores, redraws and then
 * optionally notifies. A press or drag reaches it by way of UpdateDrag and SetNormalizedValue.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/CloneMap.h"
#include "platform/math/Mathf.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {
namespace {

RectTransform* ParentRect(RectTransform* rect) {
  return rect != nullptr ? rect->ParentRectTransform() : nullptr;
}

}  // namespace

// Listeners and the grab offset are not copied, so a clone starts without subscribers.
Slider::Slider(const Slider& other)
    : Selectable(other),
      fill_rect_(other.fill_rect_),
      handle_rect_(other.handle_rect_),
      direction_(other.direction_),
      min_value_(other.min_value_),
      max_value_(other.max_value_),
      whole_numbers_(other.whole_numbers_),
      value_(other.value_) {}

void Slider::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  map.Remap(fill_rect_);
  map.Remap(handle_rect_);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(value_, false);
  // Set returns early when the value is unchanged, so the anchors are refreshed here regardless.
  UpdateVisuals();
}

int Slider::AxisIndex() const {
  return (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
}

bool Slider::Reversed() const {
  return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

float Slider::ClampValue(float value) const {
  // std::clamp needs its low bound first, so the limits are sorted; a minimum above the maximum
  // still works and simply runs the slider backwards.
  float clamped = std::clamp(value, std::min(min_value_, max_value_), std::max(min_value_, max_value_));
  if (whole_numbers_) clamped = std::round(clamped);
  return clamped;
}

void Slider::Set(float value, bool notify) {
  const float clamped = ClampValue(value);
  // Ends the recursion when a listener writes the same value back.
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  if (notify) on_value_changed_.Invoke(value_);
}

float Slider::NormalizedValue() const {
  if (Mathf::Approximately(min_value_, max_value_)) return 0.0f;
  return Mathf::InverseLerp(min_value_, max_value_, value_);
}

void Slider::SetNormalizedValue(float normalized) {
  // With limits 0 to 10 and whole numbers, 0.34 becomes 3.4 and is stored as 3.
  SetValue(Mathf::Lerp(min_value_, max_value_, normalized));
}

void Slider::SetMinValue(float min) {
  min_value_ = min;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float max) {
  max_value_ = max;
  Set(value_, true);
  // The position depends on the limits too: value 5 in 0 to 10 sits at 0.5, but at 0.25 once the
  // maximum is 20, although Set saw no change.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  whole_numbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
  fill_rect_ = Ref<RectTransform>(rect);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handle_rect_ = Ref<RectTransform>(rect);
  UpdateVisuals();
}

// Across the axis the anchors span the whole parent. At 0.25, left to right, the fill covers 0 to
// 0.25 and the handle sits at 0.25; right to left, the fill covers 0.75 to 1 and the handle sits
// at 0.75.
void Slider::UpdateVisuals() {
  const int axis = AxisIndex();
  const float normalized = NormalizedValue();
  if (RectTransform* fill = fill_rect_.Get()) {
    Vector2 min = Vector2::kZero;
    Vector2 max = Vector2::kOne;
    if (Reversed()) {
      min[axis] = 1.0f - normalized;
    } else {
      max[axis] = normalized;
    }
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handle_rect_.Get()) {
    Vector2 min = Vector2::kZero;
    Vector2 max = Vector2::kOne;
    min[axis] = max[axis] = Reversed() ? 1.0f - normalized : normalized;
    handle->SetAnchors(min, max);
  }
}

bool Slider::MayDrag() const {
  return IsActiveAndEnabled() && IsInteractable();
}

void Slider::UpdateDrag(const PointerEventData& event) {
  // The handle's parent is the track, because the handle's anchors are fractions of it; the fill's
  // parent serves when there is no handle.
  RectTransform* area = ParentRect(handle_rect_.Get());
  if (area == nullptr) area = ParentRect(fill_rect_.Get());
  const int axis = AxisIndex();
  if (area == nullptr || area->GetRect().Size()[axis] <= 0.0f) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, event.position, local)) return;
  // Measures from the rectangle's position instead of the local origin, so that dividing by the
  // size gives a fraction. On a 200 wide area, 50 along with a grab offset of 10 gives 0.2, or 0.8
  // when reversed.
  local -= area->GetRect().Position();
  const float along = std::clamp((local - offset_)[axis] / area->GetRect().Size()[axis], 0.0f, 1.0f);
  SetNormalizedValue(Reversed() ? 1.0f - along : along);
}

void Slider::OnPointerDown(PointerEventData& event) {
  if (!MayDrag()) return;
  Selectable::OnPointerDown(event);
  // Cleared on each accepted press, so a press beside the handle does not reuse an earlier grab.
  offset_ = Vector2::kZero;
  const Vector2 press = event.pointer_press_raycast.screen_position;
  RectTransform* handle = handle_rect_.Get();
  if (handle != nullptr && ParentRect(handle) != nullptr &&
      RectTransformUtility::RectangleContainsScreenPoint(*handle, press)) {
    Vector2 local;
    // The value stays put on a handle press; later drags subtract this offset.
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, press, local)) offset_ = local;
  } else {
    UpdateDrag(event);
  }
}

void Slider::OnDrag(PointerEventData& event) {
  // Checked on every drag event, so a slider disabled in mid-drag stops following the pointer.
  if (!MayDrag()) return;
  UpdateDrag(event);
}

void Slider::OnInitializePotentialDrag(PointerEventData& event) {
  event.use_drag_threshold = false;
}

}  // namespace engine
