#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/ui/KeyCode.h"

namespace engine {
class Component;
class Input;
class RectTransform;
}  // namespace engine

/// The keyboard as a second hand on the driving panel: each key works an on-screen control
/// through the same pointer events a finger on it would give, so every rule of the control
/// (and of a tutorial's touch filter) applies. Held keys hold their control (pedals, horn,
/// engine key); the steering keys turn the wheel by its rim while held and let go of it on
/// release; the clutch keys push the pedal to the floor or hold it at the bite point and, once
/// released, ease it up as a foot would; the other keys tap their control. Several keys work at
/// once and beside the mouse. The lamp keys work the lamp controls (light knob and stalk) of
/// the panel it lives on, by their names; the driving keys work the controls of the input
/// table on its panel. Lives on the driving panel beside its input table, and on the light
/// panel (lamps and indicators only).
class KeyboardControls : public engine::Behaviour {
 public:
  /// What a key does.
  enum class Action {
    Throttle,
    Brake,
    SteerLeft,
    SteerRight,
    ClutchDown,
    ClutchBite,
    GearUp,
    GearDown,
    Handbrake,
    EngineKey,
    IndicatorLeft,
    IndicatorRight,
    IndicatorOff,
    Horn,
    LampsOff,
    Clearance,
    LowBeam,
    HighBeam,
    Flash,
    BeamReset,
    FogLamps,
    Hazard,
  };
  struct Binding {
    engine::KeyCode key;
    Action action;
    /// The key as the settings screen shows it.
    const char* key_name;
    /// What it does, as the settings screen shows it.
    const char* what;
  };
  /// Every key, in the order the settings screen lists them.
  static const std::array<Binding, 26> kBindings;

  /// The keys and what they do, a line each, under a heading line.
  [[nodiscard]] static std::string KeyList();

  /// Pointer ids of the key fingers: above any touch or script finger.
  static constexpr int kFirstPointer = 100;
  /// Wheel degrees turned per second while a steering key is held.
  static constexpr float kSteerDegreesPerSecond = 270.0f;
  /// Distance of the steering finger from the wheel's centre, screen pixels.
  static constexpr float kWheelRim = 120.0f;
  /// Clutch track fraction of the bite point (inside the half-clutch band).
  static constexpr float kBiteFraction = 0.8f;
  /// Seconds for the clutch to travel its whole track: pushed down, and eased up.
  static constexpr float kClutchDownSeconds = 0.2f;
  static constexpr float kClutchUpSeconds = 1.5f;

  KeyboardControls() = default;
  KeyboardControls(const KeyboardControls& other) = default;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  enum Finger { kPedalThrottle, kPedalBrake, kWheel, kClutch, kTap, kHorn, kEngine, kFlash, kFingers };
  struct FingerState {
    bool down = false;
    engine::Vector2 at;
  };

  [[nodiscard]] bool Held(const engine::Input& input, Action action) const;
  [[nodiscard]] bool Pressed(const engine::Input& input, Action action) const;
  void Hold(Finger finger, bool hold, const engine::Component* control);
  void Press(Finger finger, const engine::Vector2& at);
  void MoveTo(Finger finger, const engine::Vector2& at);
  void Lift(Finger finger);
  void Steer(const engine::Input& input);
  void Clutch(const engine::Input& input);
  void Taps(const engine::Input& input);
  /// The lamp or indicator control the tap keys pressed this frame ask for on this panel;
  /// null when none.
  [[nodiscard]] const engine::Component* LampTapTarget(const engine::Input& input) const;
  /// The driving panel's control the tap keys pressed this frame ask for; null when none.
  [[nodiscard]] const engine::Component* DrivingTapTarget(const engine::Input& input) const;
  /// This panel's control named name when shown; null otherwise.
  [[nodiscard]] const engine::Component* Own(std::string_view name) const;
  [[nodiscard]] engine::Component* Named(std::string_view key) const;
  [[nodiscard]] engine::Component* ShownStick() const;

  std::array<FingerState, kFingers> fingers_{};
  /// The steering finger's angle around the wheel's centre, degrees.
  float wheel_finger_deg_ = 90.0f;
  /// The clutch finger's handle position, track units.
  float clutch_at_ = 0.0f;
  /// A tap lifts on the frame after it went down.
  bool tap_pending_ = false;
};
