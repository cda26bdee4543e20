#pragma once

#include <cstdint>
#include <optional>

#include "native/driving/driving.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class Rigidbody;
}

class Drivetrain;

/// One wheel of a car, on its own node under the car root. Around each physics step of the
/// bridge it fills its slot of the per-step record (pose, point velocity, one ground ray
/// along minus its up and the surface under it), and afterwards applies the returned wheel
/// forces to the car's body. Each frame it moves its visual model (spin, steer, suspension,
/// camber).
class Wheel : public engine::Behaviour {
 public:
  Wheel() = default;
  /// Copies the settings; the copy binds to its own car.
  Wheel(const Wheel& other);
  void RemapReferences(const engine::CloneMap& map) override;

  /// The ground ray's layer mask: every layer except the car's, the wheel's and the
  /// "RoadTrigger", "TeachTrigger" and "RoadLine" layers; 0 until the first wheel binds.
  static std::int32_t layerMask;

  /// Before the model call: pose, point velocity and ground ray into slot.
  void PrevPhysicsUpdate(driving::WheelInout& slot);
  /// After the model call: the returned forces onto the body.
  void RunAddResultForce(driving::WheelInout& slot);
  /// Surface of the last hit from the bridge's surface table.
  void CheckSurface();
  /// maxSteeringAngle x the bridge's steering input, degrees.
  [[nodiscard]] float GetSteerAngle() const;
  /// The model back to its rest pose.
  void ResetTransform();
  [[nodiscard]] bool IsBound() const { return static_cast<bool>(drivetrain); }

  engine::Ref<engine::SceneObject> model;
  engine::Ref<engine::SceneObject> caliperModel;
  driving::WheelParam wheel_param{};
  /// This wheel's copy of its record slot.
  driving::WheelInout wheel_inout{};
  /// Spin angle, degrees 0..360.
  float wheelRot = 0.0f;
  float maxSteeringAngle = 0.0f;
  float suspensionTravel = 0.2f;
  float suspensionRate = 20000.0f;
  float bumpRate = 4000.0f;
  float reboundRate = 4000.0f;
  float fastBumpFactor = 0.3f;
  float fastReboundFactor = 0.3f;
  float camber = 0.0f;
  engine::Ref<Drivetrain> drivetrain;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::Transform> modelTransform;
  engine::Ref<engine::Transform> caliperModelTransform;
  /// The last ground ray hit.
  std::optional<engine::RaycastHit> racastResult;
  engine::Ref<engine::Transform> myTransform;
  engine::Vector3 modelPosition;
  float localScale = 1.0f;
  /// Spin angle in radians, unbounded.
  float rotation = 0.0f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Bind();
  void UpdateVisual(float dt);
  [[nodiscard]] bool BoundToEnabledBridge() const;
};
