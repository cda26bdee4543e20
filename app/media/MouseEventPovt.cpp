/*
 * Dragging keeps the grabbed point of a picture under the pointer, with some lag. The press stores
 * the offset between picture and pointer, each drag event moves the picture part of the way to
 * pointer plus offset, and the release tests the corners against the screen. The press has to come
 * first, because the drag reads the offset it stored.
 */
#include "app/media/MouseEventPovt.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Screen.h"

namespace {

engine::Vector3 PointerPosition(const engine::PointerEventData& event) {
  return {event.position.x, event.position.y, 0.0f};
}

}  // namespace

// Turns the direction by t and scales the length linearly. From (1,0,0) to (0,2,0) at t = 0.5 the
// length is 1.5 and the direction 45 degrees, giving about (1.06, 1.06, 0).
engine::Vector3 MouseEventPovt::Slerp(const engine::Vector3& from, const engine::Vector3& to, float t) {
  t = engine::Mathf::Clamp01(t);
  const float from_length = from.Magnitude();
  const float to_length = to.Magnitude();
  const float length = engine::Mathf::Lerp(from_length, to_length, t);
  // A position at the origin has no direction to divide out, so it is blended linearly.
  if (from_length < 1e-6f || to_length < 1e-6f) return engine::Vector3::Lerp(from, to, t);
  const engine::Vector3 a = from / from_length;
  const engine::Vector3 b = to / to_length;
  // Rounding can push the dot product just past 1, where acos would return NaN.
  const float angle = std::acos(std::clamp(engine::Vector3::Dot(a, b), -1.0f, 1.0f));
  // For nearly parallel directions the sine below approaches zero and would be a divisor.
  if (angle < 1e-5f) return engine::Vector3::Lerp(from, to, t);
  const float sin_angle = std::sin(angle);
  const engine::Vector3 direction =
      a * (std::sin((1.0f - t) * angle) / sin_angle) + b * (std::sin(t * angle) / sin_angle);
  return direction.Normalized() * length;
}

void MouseEventPovt::OnPointerDown(engine::PointerEventData& event) {
  engine::Transform& own = GetTransform();
  offPos = own.Position() - PointerPosition(event);
  rt = &engine::RectTransform::Ensure(Owner());
  pos = own.Position();
}

void MouseEventPovt::OnDrag(engine::PointerEventData& event) {
  engine::Transform& own = GetTransform();
  // Each event covers 0.3 of the remaining way: from x = 100 towards 200 along the x axis, it
  // reaches 130, then 151.
  own.SetPosition(Slerp(own.Position(), PointerPosition(event) + offPos, kFollow));
}

void MouseEventPovt::OnPointerUp(engine::PointerEventData&) {
  engine::RectTransform& rect = engine::RectTransform::Ensure(Owner());
  vector3s = rect.GetWorldCorners();
  const engine::Vector3& bottom_left = vector3s[0];
  const engine::Vector3& top_right = vector3s[2];
  // The comparisons are strict: an edge lying exactly on the screen border counts as not covering.
  const bool covers_screen = bottom_left.x < 0.0f && bottom_left.y < 0.0f &&
                             top_right.x > static_cast<float>(engine::Screen::Width()) &&
                             top_right.y > static_cast<float>(engine::Screen::Height());
  if (!covers_screen) rect.SetAnchoredPosition(engine::Vector2::kZero);
}
