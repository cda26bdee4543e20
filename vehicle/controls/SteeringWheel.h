#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "vehicle/SteeringWheelLink.h"

namespace engine {
class Transform;
}

class CarController;

/// Turns the car's 3D steering-wheel model with the active input holder's smoothed
/// steering: rest angle + steering x maxSteeringAngle about the model's local Z (or Y),
/// the other way round when inverted. maxSteeringAngle is also the scale of the steering
/// angle the car-state facade reports.
class SteeringWheel : public engine::Behaviour, public SteeringWheelLink {
 public:
  SteeringWheel() = default;
  SteeringWheel(const SteeringWheel& other) = default;

  [[nodiscard]] float MaxSteeringAngle() const override { return maxSteeringAngle; }
  void FollowCarController(CarController* holder) override { carController = holder; }

  /// Wheel degrees at full steering.
  float maxSteeringAngle = 540.0f;
  bool rotateAroundY = false;
  bool invertRotation = false;
  engine::Ref<engine::Transform> myTransform;
  engine::Ref<CarController> carController;
  /// The model's rest angle, degrees.
  float z = 0.0f;
  int sign = 1;

 protected:
  void Start() override;
  void Update() override;
};
