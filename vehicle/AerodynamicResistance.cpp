/*
 * Looks up the body and the drivetrain once at start, then pushes against the body's velocity in
 * each physics step.
 */
#include "vehicle/AerodynamicResistance.h"

#include "platform/physics/Rigidbody.h"
#include "vehicle/Drivetrain.h"

void AerodynamicResistance::Start() {
  body = GetComponent<engine::Rigidbody>();
  drivetrain = GetComponent<Drivetrain>();
}

void AerodynamicResistance::FixedUpdate() {
  engine::Rigidbody* rigid = body.Get();
  if (rigid == nullptr) return;
  const engine::Vector3 velocity = rigid->Velocity();
  const float speed_sq = velocity.SqrMagnitude();
  // Without a drivetrain the density is 0, so dragForce becomes 0 and no force is added.
  const float air_density = drivetrain ? drivetrain->engine_param.airDensity : 0.0f;
  dragForce = speed_sq <= 0.001f ? 0.0f : Cx * 0.5f * Area * air_density * speed_sq;
  if (dragForce != 0.0f) rigid->AddForce(-velocity.Normalized() * dragForce);
}
