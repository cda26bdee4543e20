#pragma once

#include "vehicle/CarController.h"

/// Holds the car braked (brake and handbrake full, no throttle) while the player's control
/// is taken away; only the steering can still be set.
class BrakeCarController : public CarController {
 public:
  BrakeCarController() = default;
  BrakeCarController(const BrakeCarController& other) = default;

  void SteerInput(float value) { steeringInput = value; }

  float steeringInput = 0.0f;

 protected:
  void GetInput(Input& input, int& target_gear) override;
};
