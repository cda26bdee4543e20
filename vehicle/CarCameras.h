#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace engine

class Drivetrain;

/// The session's main camera, in one of two modes. The driver look sits at the car's drive
/// view point and sways slightly against the car's acceleration (head motion, computed each
/// physics step while dampFixedCamera is on) and may turn with the front wheels (steer
/// follow, set for the whole session by SetSteerMode). The touch orbit circles its target
/// under one-finger drags and zooms 5 m per two-finger step, within its limits. The camera
/// is placed after all other per-frame work, so it follows the car's final pose.
class CarCameras : public engine::Behaviour {
 public:
  enum class Cameras { TouchMove = 0, DriverLook = 1 };

  /// The live camera; cleared when it is destroyed.
  static inline engine::Ref<CarCameras> Instance;
  /// Steer follow on, and its rate in degrees per second.
  static inline bool follow_steer = false;
  static inline float follow_speed = 1.0f;
  /// Steer-follow rate while the wheels are within 1 degree of straight, degrees per second.
  static constexpr float kReturnRate = 5.0f;
  /// Metres a two-finger step moves the orbit camera.
  static constexpr float kZoomStep = 5.0f;
  /// The orbit camera never goes lower than this, metres.
  static constexpr float kMinOrbitHeight = 0.25f;

  CarCameras() = default;
  CarCameras(const CarCameras& other);
  ~CarCameras() override;

  /// Takes car (null: none) as the camera's car; the look point becomes its drive view point.
  void NotifyCarChanged(engine::SceneObject* car);
  static void SetSteerMode(bool follow, float speed) {
    follow_steer = follow;
    follow_speed = speed;
  }
  /// 1: orbit 6 m behind the look point in the driver's heading; 0: the driver look with
  /// all offsets 0; other values do nothing.
  void SetCameraAngle(int index);
  /// The car was stopped dead: no head-motion jolt follows.
  void NotifyForceStop();
  void SetYawAngle(float yaw_deg) { yawAngle = yaw_deg; }
  /// The car's acceleration in its own axes (centrifugal part included), m/s^2.
  [[nodiscard]] engine::Vector3 CarAccel() const { return accel; }

  /// Degrees into (-180, 180].
  [[nodiscard]] static float WrapAngle(float angle);
  /// Wrapped once into [-360, 360], then clamped.
  [[nodiscard]] static float ClampAngle(float angle, float min, float max);
  /// The new finger pair is farther apart than the old one.
  [[nodiscard]] static bool isEnlargc(const engine::Vector2& oP1, const engine::Vector2& oP2,
                                      const engine::Vector2& nP1, const engine::Vector2& nP2);

  Cameras mycamera = Cameras::TouchMove;
  engine::Vector2 oldops1;
  engine::Vector2 oldops2;
  engine::Ref<engine::Transform> target;
  float distance = 10.0f;
  float height = 2.5f;
  float yawAngle = 0.0f;
  float pitchAngle = -2.5f;
  float rotationDamping = 3.0f;
  float heightDamping = 2.0f;
  float min_height = 2.5f;
  float max_height = 2.5f;
  bool dampFixedCamera = false;
  bool mouseOrbitFixedCamera = false;
  bool mouseOrbitFixed = false;
  bool driverView = true;
  bool last_follow_steer = false;
  float xSpeed = 0.1f;
  float ySpeed = 0.1f;
  float yMinLimit = -10.0f;
  float yMaxLimit = 89.0f;
  float distanceMin = 4.0f;
  float distanceMax = 15.0f;
  float mouseDamping = 10.0f;
  float x = 0.0f;
  float y = 0.0f;
  float currentYawRotationAngle = 0.0f;
  float wantedYawRotationAngle = 0.0f;
  float currentHeight = 0.0f;
  float deltaPitchAngle = 0.0f;
  engine::Vector3 deltaMovement;
  engine::Vector3 oldVelocity;
  engine::Vector3 deltaVelocity;
  engine::Vector3 velocity;
  engine::Vector3 accel;
  float centrifugalAccel = 0.0f;
  engine::Ref<Drivetrain> drivetrain;
  engine::Ref<engine::Rigidbody> targetBody;
  engine::Vector3 deltaMovementOld;
  engine::Ref<engine::SceneObject> mtarget;
  engine::Quaternion rotation;
  float curr_steer_rotation = 0.0f;
  std::string carTag = "Car";

 protected:
  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void TakeCarParts();
  [[nodiscard]] engine::Vector3 CarLocalVelocity() const;
  void HeadMotion(float dt);
  void UpdateSteerFollow(float dt);
  void PlaceDriverLook();
  void PlaceOrbit(float dt);
  void ReadTouches();
};
