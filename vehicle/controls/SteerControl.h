#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/RoutineHandle.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "vehicle/controls/InputControl.h"

namespace engine {
class RectTransform;
class Sprite;
}  // namespace engine

class UIButton;

/// The on-screen steering wheel: a finger that goes down within the grab radius of the
/// wheel's centre turns the wheel as it circles the centre, up to three turns each way
/// (input_angle -540..540 degrees, positive clockwise; value = angle / 540). An optional
/// scale plate of seven buttons (-540 .. 540 in steps of 180) highlights the nearest mark
/// and turns the wheel smoothly to a tapped mark. On release the wheel may return to
/// straight ahead by itself (isSteeringAnswer), and turning it back against a lit
/// indicator may cancel the indicator (isSteeringLinkTurn).
class SteerControl : public InputControl {
 public:
  /// A touch steers only when its squared distance from the centre is below this.
  static constexpr float RADIUS_SQRT = 40250.0f;
  static constexpr float kMaxAngle = 540.0f;
  /// Scale-plate marks by button index.
  static constexpr std::array<float, 7> kMarks{-540.0f, -360.0f, -180.0f, 0.0f, 180.0f, 360.0f, 540.0f};
  static constexpr int kCentreButton = 3;
  /// Fraction of the remaining angle closed per second by a smooth turn.
  static constexpr float kTurnRate = 2.5f;
  /// A smooth turn snaps onto its target within this many degrees.
  static constexpr float kTurnSnap = 0.5f;

  SteerControl() = default;
  SteerControl(const SteerControl& other);

  /// Shows or hides the scale plate.
  void SetScaleplate(bool shown);
  void SetSteeringAnswer(bool on) { isSteeringAnswer = on; }
  void SetSteeringLinkTurn(bool on) { isSteeringLinkTurn = on; }
  /// Turns smoothly to the mark of scale-plate button index.
  void OnSteerBtnClick(int index);
  /// The smooth turn to target degrees, one step per frame; ends at the target or when a
  /// touch steers.
  engine::Routine SteerToAngle(float target);
  /// Takes angle as the finger's last angle and stops a smooth turn.
  void ReadyToSteer(float angle);
  /// Lets the current touch steer once it lies inside the grab radius.
  void CheckCanSteer();
  /// Highlights the scale-plate button nearest the wheel's angle.
  void UpdateSteerBtn();

  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;

  // Pointer-event entries of the wheel's own object.
  void BeganEvent(engine::BaseEventData& event);
  void DragEvent(engine::BaseEventData& event);
  void EndedEvent(engine::BaseEventData& event);

  std::vector<engine::Ref<UIButton>> m_SteerButtons;
  std::shared_ptr<engine::Sprite> m_NormalSprite;
  std::shared_ptr<engine::Sprite> m_HoverSprite;
  float last_angle = 0.0f;
  float input_angle = 0.0f;
  float curr_angle = 0.0f;
  float tempInput_angle = 0.0f;
  bool enable_steer = false;
  engine::Vector2 direction;
  engine::Vector3 center_position;
  engine::Ref<engine::RectTransform> this_rect;
  engine::Ref<UIButton> last_steer_btn;
  bool isScaleplateView = true;
  bool isSteeringAnswer = true;
  bool isSteeringLinkTurn = true;

 protected:
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;

  engine::RoutineHandle reset_coroutine;

 private:
  void StopTurn();
  void StartTurn(float target);
  /// value, scale plate and wheel picture after input_angle changed.
  void ShowAngle();
  void ResetIndicators();
  [[nodiscard]] int ButtonForAngle(float angle) const;
};
