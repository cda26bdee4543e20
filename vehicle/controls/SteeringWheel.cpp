/*
 * Records the model's rest angle once in Start, then in each Update rewrites one local axis from
 * the current steering.
 */
#include "vehicle/controls/SteeringWheel.h"

#include "platform/core/Transform.h"
#include "vehicle/CarController.h"

void SteeringWheel::Start() {
  myTransform = &GetTransform();
  const engine::Vector3 euler = myTransform->LocalEulerAngles();
  z = rotateAroundY ? euler.y : euler.z;
  if (invertRotation) sign = -1;
}

void SteeringWheel::Update() {
  const CarController* holder = carController.Get();
  engine::Transform* node = myTransform.Get();
  if (holder == nullptr || node == nullptr) return;
  sign = invertRotation ? -1 : 1;
  // Computed from the rest angle, not the previous frame's, so turns never accumulate: 10 + 0.1 *
  // 450 = 55.
  const float angle = z + holder->steering * static_cast<float>(sign) * maxSteeringAngle;
  engine::Vector3 euler = node->LocalEulerAngles();
  if (rotateAroundY) {
    euler.y = angle;
  } else {
    euler.z = angle;
  }
  node->SetLocalEulerAngles(euler);
}
