#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class RectTransform;

/// A scroll view: dragging moves the content inside the viewport. Clamped movement stops
/// at the content's edges; elastic movement lets the content overshoot with growing
/// resistance and springs it back when released; unrestricted movement has no edges.
/// With inertia the content keeps moving after a release and slows down exponentially.
/// The mouse wheel moves the content too, never past its edges.
class ScrollRect final : public Behaviour,
                         public IScrollHandler,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  ScrollRect() = default;
  ScrollRect(const ScrollRect& other);

  [[nodiscard]] RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* content);
  /// The visible area; the scroll view's own rectangle when not set.
  [[nodiscard]] RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport);
  [[nodiscard]] bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
  [[nodiscard]] bool Vertical() const { return vertical_; }
  void SetVertical(bool vertical) { vertical_ = vertical; }
  [[nodiscard]] MovementType Movement() const { return movement_; }
  void SetMovement(MovementType movement) { movement_ = movement; }
  /// Spring time of the elastic return, seconds.
  [[nodiscard]] float Elasticity() const { return elasticity_s_; }
  void SetElasticity(float seconds) { elasticity_s_ = seconds; }
  [[nodiscard]] bool Inertia() const { return inertia_; }
  void SetInertia(bool inertia) { inertia_ = inertia; }
  /// Fraction of the speed kept after one second.
  [[nodiscard]] float DecelerationRate() const { return deceleration_rate_; }
  void SetDecelerationRate(float rate) { deceleration_rate_ = rate; }
  [[nodiscard]] Vector2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vector2::kZero; }
  [[nodiscard]] bool IsDragging() const { return dragging_; }
  /// Content units moved per wheel notch.
  [[nodiscard]] float ScrollSensitivity() const { return scroll_sensitivity_; }
  void SetScrollSensitivity(float units) { scroll_sensitivity_ = units; }
  static constexpr float kDefaultScrollSensitivity = 50.0f;

  /// 0 shows the content's left (bottom) edge, 1 its right (top) edge.
  [[nodiscard]] Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(const Vector2& position);
  [[nodiscard]] float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
  [[nodiscard]] float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }
  /// Called with the normalised position whenever the content moved.
  [[nodiscard]] UiEvent<Vector2>& OnValueChanged() { return on_value_changed_; }

  void OnScroll(PointerEventData& event) override;
  void OnInitializePotentialDrag(PointerEventData& event) override;
  void OnBeginDrag(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnEndDrag(PointerEventData& event) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  struct Bounds2 {
    Vector2 min;
    Vector2 max;
    [[nodiscard]] Vector2 Size() const { return max - min; }
    friend bool operator==(const Bounds2&, const Bounds2&) = default;
  };

  [[nodiscard]] Bounds2 ViewBounds() const;
  [[nodiscard]] Bounds2 ContentBounds() const;
  /// How far the content must move (after moving by delta) to sit within the view.
  [[nodiscard]] Vector2 CalculateOffset(const Vector2& delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedAxis(float value, int axis);
  void NotifyIfMoved();

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movement_ = MovementType::Elastic;
  float elasticity_s_ = 0.1f;
  bool inertia_ = true;
  float deceleration_rate_ = 0.135f;
  float scroll_sensitivity_ = kDefaultScrollSensitivity;

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointer_start_local_;
  Vector2 content_start_position_;
  Vector2 previous_position_;
  Bounds2 previous_view_;
  Bounds2 previous_content_;
  UiEvent<Vector2> on_value_changed_;
};

}  // namespace engine
