#pragma once

#include <functional>

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Transform;

/// Makes tweens on the current World (TweenManager) and ends them by target. Each tween is
/// tied to its target: it ends, without completing, once the target is destroyed. The start
/// value is read when the tween starts (after its delay), the end value is given here;
/// durations are seconds (0 jumps to the end at the next frame).
class Tweens {
 public:
  Tweens() = delete;

  // Transforms. The X / Y variants drive one axis and leave the others to anyone else.
  static Tween Move(Transform& target, const Vector3& to, float duration_s);
  static Tween MoveX(Transform& target, float to, float duration_s);
  static Tween MoveY(Transform& target, float to, float duration_s);
  static Tween LocalMove(Transform& target, const Vector3& to, float duration_s);
  static Tween LocalMoveX(Transform& target, float to, float duration_s);
  static Tween LocalMoveY(Transform& target, float to, float duration_s);
  static Tween Scale(Transform& target, const Vector3& to, float duration_s);
  /// Uniform scale on all three axes.
  static Tween Scale(Transform& target, float to, float duration_s);
  /// Local rotation to Euler angles in degrees, each axis the short way round.
  static Tween LocalRotate(Transform& target, const Vector3& to_deg, float duration_s);
  /// World rotation to Euler angles in degrees, each axis the short way round.
  static Tween Rotate(Transform& target, const Vector3& to_deg, float duration_s);

  // UI rectangles.
  static Tween AnchorPos(RectTransform& target, const Vector2& to, float duration_s);
  static Tween AnchorPosX(RectTransform& target, float to, float duration_s);
  static Tween AnchorPosY(RectTransform& target, float to, float duration_s);
  static Tween SizeDelta(RectTransform& target, const Vector2& to, float duration_s);

  // Colours and opacity.
  static Tween ColorTo(Graphic& target, const Color& to, float duration_s);
  /// The graphic's colour alpha.
  static Tween Fade(Graphic& target, float to_alpha, float duration_s);
  static Tween Fade(CanvasGroup& target, float to_alpha, float duration_s);
  static Tween FillAmount(Image& target, float to, float duration_s);

  /// Any float through getter and setter. With a target the tween ends when it dies;
  /// without one (null) it runs until it completes or is killed.
  static Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                  float duration_s);

  /// Ends the tweens of target (of a scene object: also those of its components); with
  /// complete each jumps to its end and runs its completion. Returns how many ended.
  static int Kill(const Object& target, bool complete = false);
  /// Ends every tween of the current World.
  static int KillAll(bool complete = false);
  /// True while target (or, for a scene object, one of its components) has a running tween.
  [[nodiscard]] static bool IsTweening(const Object& target);
  /// Running tweens of the current World.
  [[nodiscard]] static int ActiveCount();
};

}  // namespace engine
