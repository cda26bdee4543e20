#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;

/// Base of every visible UI element (text, image, raw image): a colour, a rectangle and
/// whether pointers hit it. Only graphics with raycast_target on, active and enabled
/// under an enabled canvas catch pointers. Drawing is a back end's business; the data
/// model is complete without one.
class Graphic : public Behaviour {
 public:
  [[nodiscard]] const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  [[nodiscard]] bool RaycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool target) { raycast_target_ = target; }

  /// The object's rectangle (replacing a plain Transform the first time).
  [[nodiscard]] RectTransform& GetRectTransform() const;
  /// The nearest enabled canvas above (or on) this object; null when none.
  [[nodiscard]] Canvas* GetCanvas() const;

  /// True when a pointer at screen_point hits this graphic: active and enabled, a raycast
  /// target under a canvas, inside the rectangle, and accepted by every raycast filter on
  /// its object and above it (canvas groups up to one that ignores its parents; the walk
  /// stops at a canvas that overrides sorting).
  [[nodiscard]] virtual bool Raycast(const Vector2& screen_point) const;

  /// The selection tint a selectable applies (white when none); immediate, as there is no
  /// drawing to animate. duration_s is accepted for callers that pass one.
  void CrossFadeColor(const Color& target, float duration_s = 0.0f);
  [[nodiscard]] const Color& TintColor() const { return tint_; }
  /// An extra alpha a toggle's check mark or a fade applies (1 by default); immediate.
  void CrossFadeAlpha(float alpha, float duration_s = 0.0f);
  [[nodiscard]] float FadeAlpha() const { return fade_alpha_; }
  /// Colour as drawn: colour x tint, alpha x the fade alpha x the canvas groups' alpha.
  [[nodiscard]] Color DrawnColor() const;

 protected:
  Graphic() = default;
  /// Copies colour and raycast settings.
  Graphic(const Graphic& other)
      : Behaviour(other),
        color_(other.color_),
        tint_(other.tint_),
        fade_alpha_(other.fade_alpha_),
        raycast_target_(other.raycast_target_) {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  [[nodiscard]] bool FiltersAccept(const Vector2& screen_point) const;

  /// The rectangle Raycast tests, cached against the transform it was read from.
  [[nodiscard]] const RectTransform* CachedRect() const;

  mutable const Transform* cached_transform_ = nullptr;
  mutable const RectTransform* cached_rect_ = nullptr;
  Color color_ = Color::kWhite;
  Color tint_ = Color::kWhite;
  float fade_alpha_ = 1.0f;
  bool raycast_target_ = true;
};

}  // namespace engine
