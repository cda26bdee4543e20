#pragma once

/// The lamp states a car's lamp controller keeps and the car-state facade reports.
struct LampStates {
  bool farLightsOn = false;
  bool nearLightsOn = false;
  bool turnLeftLightsOn = false;
  bool turnRightLightsOn = false;
  bool doubleFlashLightsOn = false;
  bool belt_safety = false;
  bool handbrakeLightsOn = true;
  bool outlineLightOn = false;
  bool cautionLightOn = false;
  bool fogLightsOn = false;
};

/// A car's lamp controller as the vehicle components see it.
class CarLamps {
 public:
  virtual ~CarLamps() = default;
  /// The lamp states, readable and writable.
  [[nodiscard]] virtual LampStates& States() = 0;
  /// Takes the headlamp state of the previous car's controller.
  virtual void CopyStateFrom(CarLamps& previous) = 0;
  /// Restarts the lamp timing when the car comes back under the player's control.
  virtual void NotifyAxisReset() = 0;
  /// Mutes or unmutes the lamp sounds.
  virtual void SetMuteAudios(bool mute) = 0;
};
