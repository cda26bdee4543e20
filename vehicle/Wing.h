#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

class Drivetrain;

/// Down-force and drag of a wing on any node under a car, each physics step, from the
/// horizontal speed of the body; applied at the wing's position.
class Wing : public engine::Behaviour {
 public:
  Wing() = default;
  Wing(const Wing& other)
      : engine::Behaviour(other),
        dragCoefficient(other.dragCoefficient),
        angleOfAttack(other.angleOfAttack),
        area(other.area) {}

  float dragCoefficient = 0.05f;
  int angleOfAttack = 1;
  /// m^2.
  float area = 1.0f;
  /// The last forces, N.
  float downForce = 0.0f;
  float dragForce = 0.0f;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::Transform> myTransform;
  engine::Ref<Drivetrain> drivetrain;

 protected:
  void Start() override;
  void FixedUpdate() override;
};
