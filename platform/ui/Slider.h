#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class RectTransform;

/// A value between a minimum and a maximum, set by pressing or dragging along the
/// slider. The fill rectangle stretches from the start to the value; the handle sits at
/// the value (both by their anchors within their parents). Pressing on the handle keeps
/// the grab offset, so the handle does not jump under the finger; pressing elsewhere
/// moves the value there at once.
class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Slider() = default;
  Slider(const Slider& other);

  [[nodiscard]] float Value() const { return value_; }
  /// Clamped to [min, max] (and rounded with whole numbers); notifies when it changed.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  /// Position of the value between min (0) and max (1); 0 when min equals max.
  [[nodiscard]] float NormalizedValue() const;
  void SetNormalizedValue(float normalized);
  [[nodiscard]] float MinValue() const { return min_value_; }
  void SetMinValue(float min);
  [[nodiscard]] float MaxValue() const { return max_value_; }
  void SetMaxValue(float max);
  [[nodiscard]] bool WholeNumbers() const { return whole_numbers_; }
  void SetWholeNumbers(bool whole);
  [[nodiscard]] Direction GetDirection() const { return direction_; }
  void SetDirection(Direction direction);
  [[nodiscard]] UiEvent<float>& OnValueChanged() { return on_value_changed_; }

  [[nodiscard]] RectTransform* FillRect() const { return fill_rect_.Get(); }
  void SetFillRect(RectTransform* rect);
  [[nodiscard]] RectTransform* HandleRect() const { return handle_rect_.Get(); }
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  /// Drags begin at once, without the event system's threshold.
  void OnInitializePotentialDrag(PointerEventData& event) override;

 protected:
  void OnEnable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  [[nodiscard]] int AxisIndex() const;
  [[nodiscard]] bool Reversed() const;
  [[nodiscard]] bool MayDrag() const;
  [[nodiscard]] float ClampValue(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& event);

  Ref<RectTransform> fill_rect_;
  Ref<RectTransform> handle_rect_;
  Direction direction_ = Direction::LeftToRight;
  float min_value_ = 0.0f;
  float max_value_ = 1.0f;
  bool whole_numbers_ = false;
  float value_ = 0.0f;
  Vector2 offset_;
  UiEvent<float> on_value_changed_;
};

}  // namespace engine
