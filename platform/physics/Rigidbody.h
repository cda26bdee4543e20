#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class PhysicsWorld;
struct BodyProxy;

/// How AddForce and AddTorque treat their argument.
enum class ForceMode {
  /// Continuous force (N, N m), scaled by the step length and the mass (inertia).
  Force,
  /// Continuous acceleration (m/s^2, rad/s^2), independent of mass.
  Acceleration,
  /// Instant impulse (N s, N m s), scaled by the mass (inertia).
  Impulse,
  /// Instant change of velocity (m/s, rad/s), independent of mass.
  VelocityChange,
};

/// Bits that freeze motion along or about world axes; combined with |.
enum RigidbodyConstraints : int {
  kConstraintsNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// How a body's motion is swept against fast tunnelling.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

/// A simulated body. The colliders on its object and its descendants (up to the next
/// Rigidbody) form its shape. Each fixed step the body's pose is written to the Transform;
/// moving the Transform by code teleports the body at the next step or query. While not in
/// the world (disabled, inactive) the body keeps its settings and velocities but forces
/// are ignored. Centre of mass and inertia follow the colliders (volume-weighted) until set
/// explicitly.
class Rigidbody final : public Behaviour {
 public:
  static constexpr float kDefaultMaxAngularVelocity = 7.0f;

  Rigidbody() = default;
  /// Copies the settings (not velocities, not forces); the copy joins when enabled.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;
  Rigidbody& operator=(const Rigidbody&) = delete;

  /// Kilograms; values not above 1e-7 are raised to it (with a warning).
  [[nodiscard]] float Mass() const { return mass_; }
  void SetMass(float mass_kg);
  /// Linear drag: velocity scaled by max(0, 1 - drag * dt) each step. Default 0.
  [[nodiscard]] float Drag() const { return drag_; }
  void SetDrag(float drag);
  /// Angular drag, as Drag for the angular velocity. Default 0.05.
  [[nodiscard]] float AngularDrag() const { return angular_drag_; }
  void SetAngularDrag(float drag);
  [[nodiscard]] bool UseGravity() const { return use_gravity_; }
  void SetUseGravity(bool use_gravity);
  /// A kinematic body is moved by code only; it pushes others and reports triggers.
  [[nodiscard]] bool IsKinematic() const { return is_kinematic_; }
  void SetIsKinematic(bool kinematic);
  /// RigidbodyConstraints bits.
  [[nodiscard]] int Constraints() const { return constraints_; }
  void SetConstraints(int constraint_bits);
  [[nodiscard]] CollisionDetectionMode DetectionMode() const { return detection_mode_; }
  void SetDetectionMode(CollisionDetectionMode mode);
  /// rad/s; the angular speed is capped to it after each step. Default 7.
  [[nodiscard]] float MaxAngularVelocity() const { return max_angular_velocity_; }
  void SetMaxAngularVelocity(float rad_s);
  /// False keeps the body awake for good (a car driven by code needs this).
  [[nodiscard]] bool SleepingAllowed() const { return sleeping_allowed_; }
  void SetSleepingAllowed(bool allowed);

  /// World velocity of the centre of mass, m/s.
  [[nodiscard]] Vector3 Velocity() const;
  /// Non-finite values are refused (warning); frozen axes stay zero. Wakes the body.
  void SetVelocity(const Vector3& velocity_ms);
  /// World angular velocity, rad/s.
  [[nodiscard]] Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& velocity_rad_s);

  /// Centre of mass in the object's local frame (unscaled), metres.
  [[nodiscard]] Vector3 CenterOfMass() const;
  void SetCenterOfMass(const Vector3& local_center);
  /// Back to the centre computed from the colliders.
  void ResetCenterOfMass();
  [[nodiscard]] Vector3 WorldCenterOfMass() const;
  /// Principal moments of inertia, kg m^2.
  [[nodiscard]] Vector3 InertiaTensor() const;
  void SetInertiaTensor(const Vector3& moments);
  /// Rotation of the principal axes relative to the object.
  [[nodiscard]] Quaternion InertiaTensorRotation() const;
  void SetInertiaTensorRotation(const Quaternion& rotation);
  /// Back to the tensor computed from the colliders.
  void ResetInertiaTensor();

  /// World pose of the body (the object's), as the physics sees it.
  [[nodiscard]] Vector3 Position() const;
  [[nodiscard]] Quaternion Rotation() const;
  /// Teleports the body (and its object) now.
  void SetPosition(const Vector3& position);
  void SetRotation(const Quaternion& rotation);
  /// Moves a kinematic body to the pose by the next step; pushes what is in the way.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  /// Applies at the centre of mass (world axes). Ignored while kinematic or not in the world.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  /// AddForce in the object's local axes.
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  /// Force at a world point: adds the matching torque about the centre of mass.
  void AddForceAtPosition(const Vector3& force, const Vector3& world_point,
                          ForceMode mode = ForceMode::Force);
  /// Torque about world axes.
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  /// Velocity of the body at a world point (including the rotation), m/s.
  [[nodiscard]] Vector3 GetPointVelocity(const Vector3& world_point) const;
  /// As GetPointVelocity for a point in the object's local space.
  [[nodiscard]] Vector3 GetRelativePointVelocity(const Vector3& local_point) const;

  [[nodiscard]] bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  /// True while the body takes part in physics.
  [[nodiscard]] bool IsInWorld() const { return proxy_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  float max_angular_velocity_ = kDefaultMaxAngularVelocity;
  bool use_gravity_ = true;
  bool is_kinematic_ = false;
  bool sleeping_allowed_ = true;
  bool center_of_mass_set_ = false;
  bool inertia_set_ = false;
  int constraints_ = kConstraintsNone;
  CollisionDetectionMode detection_mode_ = CollisionDetectionMode::Discrete;
  Vector3 center_of_mass_;
  Vector3 inertia_tensor_ = Vector3::kOne;
  Quaternion inertia_rotation_;
  // Kept while outside the world; the world holds the live values.
  Vector3 velocity_;
  Vector3 angular_velocity_;
  /// Owned by the PhysicsWorld; set while the body is in the world.
  BodyProxy* proxy_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
