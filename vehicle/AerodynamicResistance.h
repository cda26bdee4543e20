#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Rigidbody;
}

class Drivetrain;

/// Air drag on a car's body, each physics step: Cx x 0.5 x Area x air density x |v|^2
/// against the direction of motion. Optional on a car root.
class AerodynamicResistance : public engine::Behaviour {
 public:
  AerodynamicResistance() = default;
  AerodynamicResistance(const AerodynamicResistance& other)
      : engine::Behaviour(other), Cx(other.Cx), Area(other.Area) {}

  float Cx = 0.3f;
  /// Frontal area, m^2.
  float Area = 1.858f;
  /// The last drag force, N.
  float dragForce = 0.0f;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<Drivetrain> drivetrain;

 protected:
  void Start() override;
  void FixedUpdate() override;
};
