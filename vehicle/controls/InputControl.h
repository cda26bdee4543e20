#pragma once

#include "platform/core/RoutineHandle.h"
#include "platform/ui/Button.h"
#include "vehicle/InputValueSource.h"

/// Base of the on-screen driving controls: a pressable widget that turns touches into a
/// pressed flag, a value from 0 up and a triggered flag, read by the named input table. A
/// press sets the value to 1, or ramps it up at m_IncreaseSpeed per second (triggered once
/// it passes 0.25); a release sets it to 0, or ramps it down at m_DecreaseSpeed. Triggered
/// stays set after a release. At most one ramp runs at a time; ramps follow scaled time.
class InputControl : public engine::Button, public InputValueSource {
 public:
  /// Value above which a rising ramp sets the triggered flag.
  static constexpr float kTriggerLevel = 0.25f;
  /// Lowest ramp rate, value units per second.
  static constexpr float kMinRampSpeed = 0.01f;

  InputControl();
  InputControl(const InputControl& other);

  [[nodiscard]] bool Pressing() const override { return pressing; }
  [[nodiscard]] bool Triggered() const override { return triggered; }
  [[nodiscard]] float Value() const override { return value; }

  /// value = v; triggered = (v != 0).
  void SetValue(float v);
  /// force: triggered off, value 0 and the normal look; otherwise nothing.
  virtual void StateToNormal(bool force);
  /// Shows the normal look at once.
  void SetStateNormal();
  /// Shows the highlighted look at once.
  void SetStateSelect();
  /// The look last shown (the widget draws no tint of its own).
  [[nodiscard]] SelectionState Look() const { return look_; }

  void OnPointerDown(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;

  bool m_SmoothValue = false;
  float m_IncreaseSpeed = 1.0f;
  float m_DecreaseSpeed = 1.0f;
  bool pressing = false;
  float value = 0.0f;
  bool triggered = false;

 protected:
  void Awake() override;
  void DoStateTransition(SelectionState state, bool instant) override;
  /// The base press handling: selection, press look, pressed flag, ramp or value 1.
  void PressAsControl(engine::PointerEventData& event);
  /// The base release handling: press look off, then ramp down or value 0.
  void ReleaseAsControl(engine::PointerEventData& event);
  /// Stops the ramp in progress, if any.
  void StopRamp();

  engine::RoutineHandle wait_coroutine;

 private:
  engine::Routine RampUp();
  engine::Routine RampDown();
  void OnEndDragOutside(const engine::PointerEventData& event);

  SelectionState look_ = SelectionState::Normal;
};
