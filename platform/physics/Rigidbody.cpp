/*
 * Keeps a body's settings and carries them over to a Bullet rigid body that exists while the body
 * is registered with a PhysicsWorld. OnEnable registers it and OnDisable takes it out; in between,
 * proxy_ leads to the live Bullet object, and the getters for motion and pose read from there,
 * falling back on stored members or the Transform when it is null. Setters store the value first
 * and then notify the world with *this, so the member has to be up to date before the call. Forces
 * go straight to the Bullet object and leave nothing behind when there is no proxy. These methods
 * only read proxy_ and world_; the world, a friend class, manages both.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

using BM = BulletMath;

constexpr float kMinimumMass = 1e-7f;

// Zeroes the components whose bit is set and keeps the others. With bits = 4 (kFreezePositionY)
// and v = (1, 3, 0) the result is (1, 0, 0). The caller passes either the position bits or the
// rotation bits, so one helper serves both velocities.
Vector3 WithoutFrozen(const Vector3& v, int bits, int x_bit, int y_bit, int z_bit) {
  return {bits & x_bit ? 0.0f : v.x, bits & y_bit ? 0.0f : v.y, bits & z_bit ? 0.0f : v.z};
}

// Returns true when the value must be dropped, so callers leave at once on true. The test comes
// before anything is stored, because a single NaN or infinity handed to the solver would spread to
// other bodies through contacts.
bool Refuse(const Rigidbody& body, const char* what, const Vector3& value) {
  if (BM::IsFinite(value)) return false;
  Log::Warning(std::string("Rigidbody on \"") + body.Owner().Name() + "\": " + what +
               " ignored, it is not a finite number");
  return true;
}

}  // namespace

// Leaves proxy_ and world_ null and the velocities at their defaults. Copying the pointers would
// make two bodies claim the same Bullet object, and the copy's destructor would then remove it
// from the world.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angular_drag_(other.angular_drag_),
      max_angular_velocity_(other.max_angular_velocity_),
      use_gravity_(other.use_gravity_),
      is_kinematic_(other.is_kinematic_),
      sleeping_allowed_(other.sleeping_allowed_),
      center_of_mass_set_(other.center_of_mass_set_),
      inertia_set_(other.inertia_set_),
      constraints_(other.constraints_),
      detection_mode_(other.detection_mode_),
      center_of_mass_(other.center_of_mass_),
      inertia_tensor_(other.inertia_tensor_),
      inertia_rotation_(other.inertia_rotation_) {}

Rigidbody::~Rigidbody() {
  // Covers a body destroyed while still registered; without this the world would go on holding a
  // reference to a dead object.
  if (world_ != nullptr && proxy_ != nullptr) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Of(Owner().GetWorld()).AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_ != nullptr) world_->RemoveBody(*this);
}

// ---- settings -------------------------------------------------------------------------

void Rigidbody::SetMass(float mass_kg) {
  // Tested before the minimum, because NaN compares false with < and would slip through that check
  // into mass_.
  if (!std::isfinite(mass_kg)) {
    Log::Warning("Rigidbody on \"" + Owner().Name() + "\": mass ignored, it is not finite");
    return;
  }
  if (mass_kg < kMinimumMass) {
    Log::Warning("Rigidbody on \"" + Owner().Name() + "\": mass " + std::to_string(mass_kg) +
                 " raised to the minimum " + std::to_string(kMinimumMass));
    mass_kg = kMinimumMass;
  }
  mass_ = mass_kg;
  if (world_ != nullptr) world_->BodyMassChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
  // Negative drag becomes 0, as it would otherwise speed the body up. A non-finite value also
  // resets the drag to 0 instead of keeping the old one, unlike SetMaxAngularVelocity.
  drag_ = std::isfinite(drag) ? std::fmax(0.0f, drag) : 0.0f;
  if (world_ != nullptr) world_->BodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
  angular_drag_ = std::isfinite(drag) ? std::fmax(0.0f, drag) : 0.0f;
  if (world_ != nullptr) world_->BodySettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool use_gravity) {
  use_gravity_ = use_gravity;
  if (world_ != nullptr) world_->BodySettingsChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Returning early on an unchanged value spares the world a rebuild of the mass properties.
  if (is_kinematic_ == kinematic) return;
  is_kinematic_ = kinematic;
  if (world_ != nullptr) world_->BodyMassChanged(*this);
}

void Rigidbody::SetConstraints(int constraint_bits) {
  // Drops bits outside the six axis flags: kFreezeAll is 126, so an argument of 3 is stored as 2.
  constraints_ = constraint_bits & kFreezeAll;
  if (proxy_ != nullptr) {
    world_->BodySettingsChanged(*this);
    // Writing the current velocities back runs them through WithoutFrozen, which removes speed the
    // body already has on a newly frozen axis. This needs constraints_ to hold the new bits
    // already.
    SetVelocity(Velocity());
    SetAngularVelocity(AngularVelocity());
  }
}

void Rigidbody::SetDetectionMode(CollisionDetectionMode mode) {
  detection_mode_ = mode;
  if (world_ != nullptr) world_->BodySettingsChanged(*this);
}

void Rigidbody::SetMaxAngularVelocity(float rad_s) {
  // A non-finite argument keeps the previous cap, and a negative one becomes 0, which allows no
  // spin.
  max_angular_velocity_ = std::isfinite(rad_s) ? std::fmax(0.0f, rad_s) : max_angular_velocity_;
}

void Rigidbody::SetSleepingAllowed(bool allowed) {
  sleeping_allowed_ = allowed;
  if (world_ != nullptr) world_->BodySettingsChanged(*this);
}

// ---- velocities -----------------------------------------------------------------------

Vector3 Rigidbody::Velocity() const {
  return proxy_ != nullptr ? BM::FromBt(proxy_->rigid->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity_ms) {
  if (Refuse(*this, "velocity", velocity_ms)) return;
  const Vector3 velocity =
      WithoutFrozen(velocity_ms, constraints_, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
  // Stores the filtered value even with no proxy, so a velocity set while the body is outside the
  // world is not lost.
  velocity_ = velocity;
  if (proxy_ == nullptr) return;
  proxy_->rigid->setLinearVelocity(BM::ToBt(velocity));
  // Zero does not wake the body, so stopping a sleeping body leaves it asleep. A kinematic body is
  // not activated here either.
  if (!is_kinematic_ && velocity != Vector3::kZero) proxy_->rigid->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
  return proxy_ != nullptr ? BM::FromBt(proxy_->rigid->getAngularVelocity()) : angular_velocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity_rad_s) {
  if (Refuse(*this, "angular velocity", velocity_rad_s)) return;
  const Vector3 velocity =
      WithoutFrozen(velocity_rad_s, constraints_, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
  angular_velocity_ = velocity;
  if (proxy_ == nullptr) return;
  proxy_->rigid->setAngularVelocity(BM::ToBt(velocity));
  if (!is_kinematic_ && velocity != Vector3::kZero) proxy_->rigid->activate(true);
}

// ---- mass properties ------------------------------------------------------------------

Vector3 Rigidbody::CenterOfMass() const {
  // An explicit centre wins even while simulated; otherwise the centre computed from the colliders
  // is returned, which is available only through the proxy. Outside the world an unset centre
  // reads as the stored default.
  if (center_of_mass_set_ || proxy_ == nullptr) return center_of_mass_;
  return proxy_->auto_center;
}

void Rigidbody::SetCenterOfMass(const Vector3& local_center) {
  if (Refuse(*this, "centre of mass", local_center)) return;
  center_of_mass_ = local_center;
  center_of_mass_set_ = true;
  if (world_ != nullptr) world_->BodyMassChanged(*this);
}

void Rigidbody::ResetCenterOfMass() {
  center_of_mass_set_ = false;
  center_of_mass_ = Vector3::kZero;
  if (world_ != nullptr) world_->BodyMassChanged(*this);
}

Vector3 Rigidbody::WorldCenterOfMass() const {
  if (proxy_ != nullptr) return BM::FromBt(proxy_->rigid->getCenterOfMassPosition());
  const Transform& transform = GetTransform();
  // Rotates the local centre but does not scale it, since it is kept in unscaled metres. An
  // unrotated object at (0, 2, 0) with centre (0, 0.2, 0.1) gives (0, 2.2, 0.1).
  return transform.Position() + transform.Rotation() * center_of_mass_;
}

Vector3 Rigidbody::InertiaTensor() const {
  if (inertia_set_ || proxy_ == nullptr) return inertia_tensor_;
  return proxy_->auto_inertia;
}

void Rigidbody::SetInertiaTensor(const Vector3& moments) {
  if (Refuse(*this, "inertia tensor", moments)) return;
  inertia_tensor_ = {std::fabs(moments.x), std::fabs(moments.y), std::fabs(moments.z)};
  // One flag covers both moments and rotation. The computed rotation must therefore be captured
  // while inertia_set_ is still false; once it is true, InertiaTensorRotation() returns the stored
  // member, and the principal axes found from the colliders would be lost.
  if (!inertia_set_) inertia_rotation_ = InertiaTensorRotation();
  inertia_set_ = true;
  if (world_ != nullptr) world_->BodySettingsChanged(*this);
}

Quaternion Rigidbody::InertiaTensorRotation() const {
  if (inertia_set_ || proxy_ == nullptr) return inertia_rotation_;
  return proxy_->auto_inertia_rotation;
}

void Rigidbody::SetInertiaTensorRotation(const Quaternion& rotation) {
  // The mirror case of SetInertiaTensor: it freezes the computed moments before the flag flips, so
  // setting only the rotation does not replace them with the stored default of one.
  if (!inertia_set_) inertia_tensor_ = InertiaTensor();
  inertia_rotation_ = rotation.Normalized();
  inertia_set_ = true;
  if (world_ != nullptr) world_->BodyMassChanged(*this);
}

void Rigidbody::ResetInertiaTensor() {
  inertia_set_ = false;
  inertia_tensor_ = Vector3::kOne;
  inertia_rotation_ = Quaternion::kIdentity;
  if (world_ != nullptr) world_->BodyMassChanged(*this);
}

// ---- pose -----------------------------------------------------------------------------

Vector3 Rigidbody::Position() const {
  if (proxy_ == nullptr) return GetTransform().Position();
  // Bullet's world transform sits at the centre of mass, not at the object's origin. Multiplying
  // by the inverse offset undoes that: with an offset of (0, 0.5, 0) and no rotation, a rigid body
  // at y = 2.5 belongs to an object at y = 2.
  return BM::FromBt((proxy_->rigid->getWorldTransform() * proxy_->offset.inverse()).getOrigin());
}

Quaternion Rigidbody::Rotation() const {
  if (proxy_ == nullptr) return GetTransform().Rotation();
  return BM::FromBt((proxy_->rigid->getWorldTransform() * proxy_->offset.inverse()).getRotation());
}

void Rigidbody::SetPosition(const Vector3& position) {
  if (Refuse(*this, "position", position)) return;
  GetTransform().SetPosition(position);
  // Syncing at once makes Position() and queries see the new pose without waiting for a step.
  // MovePosition leaves this call out on purpose of its contract: the move is to be picked up by
  // the next step.
  if (proxy_ != nullptr) world_->SyncTransforms();
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
  GetTransform().SetRotation(rotation.Normalized());
  if (proxy_ != nullptr) world_->SyncTransforms();
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (Refuse(*this, "target position", position)) return;
  // Taken into the simulation at the next step; a kinematic body then gets the velocity
  // of the move and pushes what is in its way.
  GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  GetTransform().SetRotation(rotation.Normalized());
}

// ---- forces ---------------------------------------------------------------------------

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  // Refuse comes last, so a bad value is reported only when the force would really have been
  // applied.
  if (proxy_ == nullptr || is_kinematic_ || Refuse(*this, "force", force)) return;
  btRigidBody& rigid = *proxy_->rigid;
  const btVector3 value = BM::ToBt(force);
  // Bullet does not integrate a sleeping body, so it has to be awake for the force to have an
  // effect.
  rigid.activate(true);
  switch (mode) {
    case ForceMode::Force:
      rigid.applyCentralForce(value);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass, so multiplying first cancels it. For 2 kg and 10 m/s^2 it
      // applies 20 N, which over a 0.02 s step gives 0.2 m/s, the same as for any other mass.
      rigid.applyCentralForce(value * mass_);
      break;
    case ForceMode::Impulse:
      rigid.applyCentralImpulse(value);
      break;
    case ForceMode::VelocityChange:
      rigid.applyCentralImpulse(value * mass_);
      break;
  }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  AddForce(Rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& world_point, ForceMode mode) {
  if (proxy_ == nullptr || is_kinematic_ || Refuse(*this, "force", force) ||
      Refuse(*this, "force position", world_point)) {
    return;
  }
  btRigidBody& rigid = *proxy_->rigid;
  const btVector3 value = BM::ToBt(force);
  // Bullet expects the point relative to the centre of mass, in world axes. A force (0, 0, 1) at
  // arm (1, 0, 0) yields the torque arm x force = (0, -1, 0).
  const btVector3 arm = BM::ToBt(world_point) - rigid.getCenterOfMassPosition();
  rigid.activate(true);
  switch (mode) {
    case ForceMode::Force:
      rigid.applyForce(value, arm);
      break;
    case ForceMode::Acceleration:
      rigid.applyForce(value * mass_, arm);
      break;
    case ForceMode::Impulse:
      rigid.applyImpulse(value, arm);
      break;
    case ForceMode::VelocityChange:
      rigid.applyImpulse(value * mass_, arm);
      break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (proxy_ == nullptr || is_kinematic_ || Refuse(*this, "torque", torque)) return;
  btRigidBody& rigid = *proxy_->rigid;
  const btVector3 value = BM::ToBt(torque);
  rigid.activate(true);
  // Mass-independent modes scale by the world inertia tensor: R diag(I) R^T.
  const auto world_inertia_times = [&rigid](const btVector3& v) {
    const btMatrix3x3& basis = rigid.getWorldTransform().getBasis();
    const btVector3 inverse = rigid.getInvInertiaDiagLocal();
    // Bullet stores inverse moments, where 0 stands for an axis that cannot be turned. Mapping it
    // to 0 avoids a division by zero and gives no torque about that axis. An inverse of 5 gives a
    // moment of 0.2, so 2 rad/s^2 becomes a torque of 0.4.
    const btVector3 moments(inverse.x() != 0.0f ? 1.0f / inverse.x() : 0.0f,
                            inverse.y() != 0.0f ? 1.0f / inverse.y() : 0.0f,
                            inverse.z() != 0.0f ? 1.0f / inverse.z() : 0.0f);
    return basis * (moments * (basis.transpose() * v));
  };
  switch (mode) {
    case ForceMode::Force:
      rigid.applyTorque(value);
      break;
    case ForceMode::Acceleration:
      rigid.applyTorque(world_inertia_times(value));
      break;
    case ForceMode::Impulse:
      rigid.applyTorqueImpulse(value);
      break;
    case ForceMode::VelocityChange:
      // Adds to the spin directly, bypassing the inertia. The angular factor is applied by hand,
      // as setAngularVelocity does not do it, so an axis with factor 0 gains no spin.
      rigid.setAngularVelocity(rigid.getAngularVelocity() + value * rigid.getAngularFactor());
      break;
  }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  AddTorque(Rotation() * torque, mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& world_point) const {
  // The arm starts at the centre of mass because Velocity() is the velocity of that point;
  // measuring from the object's origin would give a wrong result whenever the two differ.
  const Vector3 arm = world_point - WorldCenterOfMass();
  return Velocity() + Vector3::Cross(AngularVelocity(), arm);
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& local_point) const {
  return GetPointVelocity(GetTransform().TransformPoint(local_point));
}

// ---- sleep ----------------------------------------------------------------------------

bool Rigidbody::IsSleeping() const {
  return proxy_ != nullptr && proxy_->rigid->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (proxy_ == nullptr || is_kinematic_ || !sleeping_allowed_) return;
  btRigidBody& rigid = *proxy_->rigid;
  // Clearing both velocities first keeps the body from resuming its old motion when something
  // wakes it.
  rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
  rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  // The forced variant sets the state unconditionally, whereas Bullet's setActivationState ignores
  // the request in some states.
  rigid.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (proxy_ != nullptr && !is_kinematic_) proxy_->rigid->activate(true);
}

}  // namespace engine
