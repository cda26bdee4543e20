#pragma once

#include "platform/core/Ref.h"
#include "vehicle/controls/InputControl.h"

namespace engine {
class RectTransform;
}

/// The brake and throttle pedals. The brake (object named "Brake") ramps from 0.9 and asks
/// the clutch slider to press the clutch; the throttle releases the handbrake, puts the
/// automatic lever from P or N into D, or asks the clutch slider to let the clutch up. With
/// the automatic layout, letting go of the brake below 3 m/s holds it full for a moment.
/// A pressed pedal shrinks to m_ShrinkSize at height m_PositionY.
class PedalControl : public InputControl {
 public:
  /// Name of the brake pedal's object.
  static constexpr const char* kBrakeName = "Brake";
  /// Below this speed (m/s) a released brake holds on (automatic layout).
  static constexpr float kHoldBrakeBelowMs = 3.0f;

  PedalControl() = default;
  PedalControl(const PedalControl& other) = default;

  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;

  /// Anchored vertical position while pressed.
  float m_PositionY = 0.0f;
  /// Height while pressed.
  float m_ShrinkSize = 0.0f;
  engine::Ref<engine::RectTransform> this_rect;
  float init_height = 0.0f;
  float init_y = 0.0f;

 protected:
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  [[nodiscard]] bool IsBrake() const;
  void PressBrake();
  void PressThrottle();
  void ShowPressed(bool pressed);
};
