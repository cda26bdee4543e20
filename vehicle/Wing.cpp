/*
 * Pushes the car's body down and back at the wing's position, in proportion to the squared
 * horizontal speed and the Drivetrain's air density.
 */
#include "vehicle/Wing.h"

#include "platform/physics/Rigidbody.h"
#include "vehicle/Drivetrain.h"

void Wing::Start() {
  myTransform = &GetTransform();
  body = GetComponentInParent<engine::Rigidbody>(true);
  drivetrain = GetComponentInParent<Drivetrain>(true);
}

void Wing::FixedUpdate() {
  engine::Rigidbody* rigid = body.Get();
  if (rigid == nullptr) return;
  const engine::Vector3 velocity = rigid->Velocity();
  const float s = velocity.x * velocity.x + velocity.z * velocity.z;
  // Below about 0.32 m/s no force is applied and the stored forces keep their last values.
  if (s <= 0.1f) return;
  const float air_density = drivetrain ? drivetrain->engine_param.airDensity : 0.0f;
  // At 10 m/s, density 1.2 and the default settings this is 3 N.
  downForce = s * dragCoefficient * area * 0.5f * static_cast<float>(angleOfAttack) * air_density;
  dragForce = s * dragCoefficient * 0.5f * area * air_density;
  const engine::Transform& node = GetTransform();
  rigid->AddForceAtPosition(-node.Up() * downForce, node.Position());
  rigid->AddForceAtPosition(-node.Forward() * dragForce, node.Position());
}
