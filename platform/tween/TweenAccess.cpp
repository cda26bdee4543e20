/*
 * Moves values between a tween's record and the property it animates, with a Vector4 as the common
 * form for every property type. The pool calls Read once, when the tween starts, to capture the
 * start value, then Apply with the eased progress at each step. Apply interpolates the lanes
 * chosen by the axis mask and passes the result to Write, which unpacks it for the target's
 * setter. Read and Write must agree on the lanes and the target type of each property.
 */
#include "platform/tween/TweenAccess.h"

#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

Vector4 Pack(const Vector3& v) {
  return {v.x, v.y, v.z, 0.0f};
}
Vector4 Pack(const Vector2& v) {
  return {v.x, v.y, 0.0f, 0.0f};
}
Vector4 Pack(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}
// Single floats travel in x, so axis 0 is the one that carries them.
Vector4 Pack(float v) {
  return {v, 0.0f, 0.0f, 0.0f};
}
Vector3 ToVector3(const Vector4& v) {
  return {v.x, v.y, v.z};
}
Vector2 ToVector2(const Vector4& v) {
  return {v.x, v.y};
}

// Returns a reference so that Apply can assign through it; an index other than 0, 1 or 2 selects
// w.
float& Axis(Vector4& v, int axis) {
  switch (axis) {
    case 0:
      return v.x;
    case 1:
      return v.y;
    case 2:
      return v.z;
    default:
      return v.w;
  }
}

// The handle was checked by the caller; the property fixes the target's type at creation.
template <class T>
T& As(const TweenRecord& record) {
  // The cast has no runtime check, so a property must name the same T in Read and in Write.
  return *static_cast<T*>(record.target.Get());
}

bool IsAngular(TweenProperty property) {
  return property == TweenProperty::LocalEulerAngles || property == TweenProperty::EulerAngles;
}

void Write(const TweenRecord& record, const Vector4& value) {
  switch (record.property) {
    case TweenProperty::Position:
      As<Transform>(record).SetPosition(ToVector3(value));
      break;
    case TweenProperty::LocalPosition:
      As<Transform>(record).SetLocalPosition(ToVector3(value));
      break;
    case TweenProperty::AnchoredPosition:
      As<RectTransform>(record).SetAnchoredPosition(ToVector2(value));
      break;
    case TweenProperty::SizeDelta:
      As<RectTransform>(record).SetSizeDelta(ToVector2(value));
      break;
    case TweenProperty::LocalScale:
      As<Transform>(record).SetLocalScale(ToVector3(value));
      break;
    case TweenProperty::LocalEulerAngles:
      As<Transform>(record).SetLocalEulerAngles(ToVector3(value));
      break;
    case TweenProperty::EulerAngles:
      As<Transform>(record).SetEulerAngles(ToVector3(value));
      break;
    case TweenProperty::GraphicColor:
      As<Graphic>(record).SetColor(Color(value.x, value.y, value.z, value.w));
      break;
    case TweenProperty::GraphicAlpha: {
      Graphic& graphic = As<Graphic>(record);
      // The colour is read afresh on each write, so red, green and blue changes made while the
      // tween runs are kept.
      Color color = graphic.GetColor();
      color.a = value.x;
      graphic.SetColor(color);
      break;
    }
    case TweenProperty::CanvasGroupAlpha:
      As<CanvasGroup>(record).SetAlpha(value.x);
      break;
    case TweenProperty::ImageFill:
      As<Image>(record).SetFillAmount(value.x);
      break;
    case TweenProperty::Custom:
      if (record.setter) record.setter(value.x);
      break;
  }
}

}  // namespace

Vector4 TweenAccess::Read(const TweenRecord& record) {
  // Handled before the target test because a custom tween may have no target; without a getter it
  // starts from 0.
  if (record.property == TweenProperty::Custom) return Pack(record.getter ? record.getter() : 0.0f);
  if (!record.target) return {};
  switch (record.property) {
    case TweenProperty::Position:
      return Pack(As<Transform>(record).Position());
    case TweenProperty::LocalPosition:
      return Pack(As<Transform>(record).LocalPosition());
    case TweenProperty::AnchoredPosition:
      return Pack(As<RectTransform>(record).AnchoredPosition());
    case TweenProperty::SizeDelta:
      return Pack(As<RectTransform>(record).SizeDelta());
    case TweenProperty::LocalScale:
      return Pack(As<Transform>(record).LocalScale());
    case TweenProperty::LocalEulerAngles:
      return Pack(As<Transform>(record).LocalEulerAngles());
    case TweenProperty::EulerAngles:
      return Pack(As<Transform>(record).EulerAngles());
    case TweenProperty::GraphicColor:
      return Pack(As<Graphic>(record).GetColor());
    case TweenProperty::GraphicAlpha:
      return Pack(As<Graphic>(record).GetColor().a);
    case TweenProperty::CanvasGroupAlpha:
      return Pack(As<CanvasGroup>(record).Alpha());
    case TweenProperty::ImageFill:
      return Pack(As<Image>(record).FillAmount());
    case TweenProperty::Custom:
      break;
  }
  return {};
}

void TweenAccess::Apply(TweenRecord& record, float e) {
  // This also stops a custom setter once the target it depends on is gone.
  if (record.needs_target && !record.target) return;
  const bool whole = record.axis_mask == TweenRecord::kAllAxes;
  // With a partial mask the current value is the base, so a tween of y alone writes back whatever
  // x holds now, not the x captured at the start. With the full mask the loop fills all four lanes
  // and the read is spared.
  Vector4 value = whole ? Vector4{} : Read(record);
  // Copies, because Axis needs a mutable vector; the record's own start and end stay as they are.
  Vector4 start = record.start;
  Vector4 end = record.end;
  for (int axis = 0; axis < 4; ++axis) {
    if ((record.axis_mask & (1u << axis)) == 0) continue;
    const float from = Axis(start, axis);
    const float to = Axis(end, axis);
    // Angles take the short way round, so a turn from 350 to 10 degrees is 20 degrees.
    const float span = IsAngular(record.property) ? Mathf::DeltaAngle(from, to) : to - from;
    // The result is neither clamped nor wrapped: from 0 to 100 with e = 1.1 gives 110, and an
    // angle going from 350 to 10 ends at 350 + 20 = 370, the same direction as 10.
    Axis(value, axis) = from + span * e;
  }
  Write(record, value);
}

}  // namespace engine
