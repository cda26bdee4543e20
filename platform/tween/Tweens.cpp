/*
 * Turns each request into a TweenRecord, adds it to the pool of the current World's TweenManager
 * and returns a handle to its slot. MakeRecord fills in the target and end value, then Start
 * stamps the frame and hands the record over. Nothing is read from or written to the target's
 * animated value here. The calls that end or count tweens look the manager up through the World
 * and answer 0 or false when either is absent.
 */
#include "platform/tween/Tweens.h"

#include <utility>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// Bits of TweenRecord::axis_mask: bit 0 stands for x and bit 1 for y.
constexpr std::uint8_t kAxisX = 0x01;
constexpr std::uint8_t kAxisY = 0x02;

// Components the source vector lacks are filled with 0.
Vector4 Pack(const Vector3& v) {
  return {v.x, v.y, v.z, 0.0f};
}
Vector4 Pack(const Vector2& v) {
  return {v.x, v.y, 0.0f, 0.0f};
}

// Fills in only what is known at creation. The start value stays unset, and loops, ease and delay
// keep the record's defaults until the caller changes them through the handle.
TweenRecord MakeRecord(Object* target, TweenProperty property, const Vector4& end, float duration_s,
                       std::uint8_t axis_mask = TweenRecord::kAllAxes) {
  TweenRecord record;
  record.target = Ref<Object>(target);
  record.needs_target = target != nullptr;
  // A component's tween carries the id of its scene object, which lets a kill on that object find
  // tweens on its Transform or Image too. Any other target carries its own id, and null keeps 0.
  if (const auto* component = dynamic_cast<const Component*>(target)) {
    record.owner_id = component->Owner().InstanceId();
  } else if (target != nullptr) {
    record.owner_id = target->InstanceId();
  }
  record.property = property;
  record.axis_mask = axis_mask;
  record.end = end;
  // Zero, negative and NaN durations all fail the comparison and become 0.
  record.duration = duration_s > 0.0f ? duration_s : 0.0;
  return record;
}

// Takes the record by value and moves it on, so the getter and setter are not copied again.
Tween Start(TweenRecord record) {
  TweenManager& manager = TweenManager::Current();
  // Has to be set before the record is moved into the pool; it keeps the tween from advancing in
  // the frame it was made.
  record.created_frame = manager.Frame();
  const TweenPool::Slot slot = manager.Pool().Add(std::move(record));
  // The handle gets the shared pool instead of the manager, so it can still be asked after its
  // World is gone.
  return Tween(manager.SharedPool(), slot);
}

// The one-step path for built-in properties. To cannot use it, because its getter and setter must
// go in between MakeRecord and Start.
Tween Make(Object* target, TweenProperty property, const Vector4& end, float duration_s,
           std::uint8_t axis_mask = TweenRecord::kAllAxes) {
  return Start(MakeRecord(target, property, end, duration_s, axis_mask));
}

}  // namespace

Tween Tweens::Move(Transform& target, const Vector3& to, float duration_s) {
  return Make(&target, TweenProperty::Position, Pack(to), duration_s);
}
Tween Tweens::MoveX(Transform& target, float to, float duration_s) {
  // The zeros are only fillers. Moving x to 5 packs (5, 0, 0, 0), and the mask keeps y and z from
  // being pulled to 0.
  return Make(&target, TweenProperty::Position, {to, 0.0f, 0.0f, 0.0f}, duration_s, kAxisX);
}
Tween Tweens::MoveY(Transform& target, float to, float duration_s) {
  return Make(&target, TweenProperty::Position, {0.0f, to, 0.0f, 0.0f}, duration_s, kAxisY);
}
Tween Tweens::LocalMove(Transform& target, const Vector3& to, float duration_s) {
  return Make(&target, TweenProperty::LocalPosition, Pack(to), duration_s);
}
Tween Tweens::LocalMoveX(Transform& target, float to, float duration_s) {
  return Make(&target, TweenProperty::LocalPosition, {to, 0.0f, 0.0f, 0.0f}, duration_s, kAxisX);
}
Tween Tweens::LocalMoveY(Transform& target, float to, float duration_s) {
  return Make(&target, TweenProperty::LocalPosition, {0.0f, to, 0.0f, 0.0f}, duration_s, kAxisY);
}
Tween Tweens::Scale(Transform& target, const Vector3& to, float duration_s) {
  return Make(&target, TweenProperty::LocalScale, Pack(to), duration_s);
}
Tween Tweens::Scale(Transform& target, float to, float duration_s) {
  return Scale(target, Vector3(to, to, to), duration_s);
}
Tween Tweens::LocalRotate(Transform& target, const Vector3& to_deg, float duration_s) {
  // The angles are stored as given. Finding the short way round needs the start angle, which is
  // not known until the tween starts.
  return Make(&target, TweenProperty::LocalEulerAngles, Pack(to_deg), duration_s);
}
Tween Tweens::Rotate(Transform& target, const Vector3& to_deg, float duration_s) {
  return Make(&target, TweenProperty::EulerAngles, Pack(to_deg), duration_s);
}

Tween Tweens::AnchorPos(RectTransform& target, const Vector2& to, float duration_s) {
  return Make(&target, TweenProperty::AnchoredPosition, Pack(to), duration_s);
}
Tween Tweens::AnchorPosX(RectTransform& target, float to, float duration_s) {
  // With one axis in each mask, an x and a y tween can run on the same rectangle together.
  return Make(&target, TweenProperty::AnchoredPosition, {to, 0.0f, 0.0f, 0.0f}, duration_s, kAxisX);
}
Tween Tweens::AnchorPosY(RectTransform& target, float to, float duration_s) {
  return Make(&target, TweenProperty::AnchoredPosition, {0.0f, to, 0.0f, 0.0f}, duration_s, kAxisY);
}
Tween Tweens::SizeDelta(RectTransform& target, const Vector2& to, float duration_s) {
  return Make(&target, TweenProperty::SizeDelta, Pack(to), duration_s);
}

Tween Tweens::ColorTo(Graphic& target, const Color& to, float duration_s) {
  // The channels travel as x = r, y = g, z = b and w = a.
  return Make(&target, TweenProperty::GraphicColor, {to.r, to.g, to.b, to.a}, duration_s);
}
Tween Tweens::Fade(Graphic& target, float to_alpha, float duration_s) {
  // The alpha travels in x, not in w as for ColorTo: GraphicAlpha is a property of its own with a
  // single component.
  return Make(&target, TweenProperty::GraphicAlpha, {to_alpha, 0.0f, 0.0f, 0.0f}, duration_s);
}
Tween Tweens::Fade(CanvasGroup& target, float to_alpha, float duration_s) {
  return Make(&target, TweenProperty::CanvasGroupAlpha, {to_alpha, 0.0f, 0.0f, 0.0f}, duration_s);
}
Tween Tweens::FillAmount(Image& target, float to, float duration_s) {
  return Make(&target, TweenProperty::ImageFill, {to, 0.0f, 0.0f, 0.0f}, duration_s);
}

// The getter is stored, not called, so whatever it captures must stay valid until the tween has
// ended.
Tween Tweens::To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration_s) {
  TweenRecord record = MakeRecord(target, TweenProperty::Custom, {to, 0.0f, 0.0f, 0.0f}, duration_s);
  record.getter = std::move(getter);
  record.setter = std::move(setter);
  return Start(std::move(record));
}

// Ending tweens is allowed without a World; there is then nothing to end, and the count is 0.
int Tweens::Kill(const Object& target, bool complete) {
  World* world = World::CurrentOrNull();
  if (world == nullptr) return 0;
  TweenManager* manager = world->FindService<TweenManager>();
  return manager != nullptr ? manager->Pool().KillTarget(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
  World* world = World::CurrentOrNull();
  if (world == nullptr) return 0;
  TweenManager* manager = world->FindService<TweenManager>();
  return manager != nullptr ? manager->Pool().KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object& target) {
  World* world = World::CurrentOrNull();
  if (world == nullptr) return false;
  const TweenManager* manager = world->FindService<TweenManager>();
  return manager != nullptr && const_cast<TweenManager*>(manager)->Pool().IsTweening(target);
}

int Tweens::ActiveCount() {
  World* world = World::CurrentOrNull();
  if (world == nullptr) return 0;
  TweenManager* manager = world->FindService<TweenManager>();
  return manager != nullptr ? manager->Pool().ActiveCount() : 0;
}

}  // namespace engine
