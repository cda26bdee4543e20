#pragma once

#include "platform/core/Ref.h"
#include "vehicle/CarController.h"

/// The code-fed input holder (the lead car): inputs are set by TransmitCarInput and the
/// turn lamps follow the steering.
class CarControllerTransmit : public CarController {
 public:
  CarControllerTransmit() = default;
  CarControllerTransmit(const CarControllerTransmit& other) = default;

  /// The first code-fed holder created; none once it is destroyed.
  static engine::Ref<CarControllerTransmit> instance;

  /// Throttle, brake and clutch are clamped to 0..1; the rest is taken as given.
  void TransmitCarInput(float throttle_value, float brake_value, float steer, bool handbrake,
                        float clutch_value, int target_gear);
  /// Gives the player's car back to the player (the facade's unlock, engine kept).
  void RegainAxisInput();

  float throttleAxis = 0.0f;
  float brakeAxis = 0.0f;
  float steerAxis = 0.0f;
  bool handbrakeAxis = false;
  float clutchAxis = 0.0f;
  int targetGearAxis = 1;

 protected:
  void Awake() override;
  void GetInput(Input& input, int& target_gear) override;
};
