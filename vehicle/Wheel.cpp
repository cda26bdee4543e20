/*
 * Connects one wheel node to its car's Drivetrain and body, exchanges data with the driving model
 * through a record slot, and moves the visual model. PrevPhysicsUpdate must run before the model
 * call and RunAddResultForce after it, because the second applies forces at the modelPosition the
 * first stored. Both keep a copy of the slot in wheel_inout, and Update takes spin and suspension
 * compression from that copy between physics steps.
 */
#include "vehicle/Wheel.h"

#include <cmath>

#include "platform/core/CloneMap.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Drivetrain.h"

std::int32_t Wheel::layerMask = 0;

namespace {
engine::Vector3 FromRecord(const driving::DrivingVector3& v) {
  return {v.x, v.y, v.z};
}
driving::DrivingVector3 ToRecord(const engine::Vector3& v) {
  return {v.x, v.y, v.z};
}
}  // namespace

// Only settings and model references are copied. The record, the spin angle and the car references
// start at their defaults, so the copy does not push the original's body.
Wheel::Wheel(const Wheel& other)
    : engine::Behaviour(other),
      model(other.model),
      caliperModel(other.caliperModel),
      wheel_param(other.wheel_param),
      maxSteeringAngle(other.maxSteeringAngle),
      suspensionTravel(other.suspensionTravel),
      suspensionRate(other.suspensionRate),
      bumpRate(other.bumpRate),
      reboundRate(other.reboundRate),
      fastBumpFactor(other.fastBumpFactor),
      fastReboundFactor(other.fastReboundFactor),
      camber(other.camber) {}

// The copied references still name the original's nodes, so they are passed through the clone map.
void Wheel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(model);
  map.Remap(caliperModel);
}

void Wheel::Awake() {
  Bind();
}

// Second chance to bind, for a wheel that found no Drivetrain above it during Awake.
void Wheel::Start() {
  if (!drivetrain) Bind();
}

// Without a Drivetrain this returns before anything else is set up, so it can be called again
// later.
void Wheel::Bind() {
  myTransform = &GetTransform();
  drivetrain = GetComponentInParent<Drivetrain>(true);
  if (!drivetrain) return;
  body = drivetrain->GetComponent<engine::Rigidbody>();
  // The mask is shared by all wheels and 0 means not yet computed, so the layers of the first
  // wheel to bind decide it. A car on layer 8, for example, contributes bit 256 to the excluded
  // set, which is then inverted.
  if (layerMask == 0) {
    const std::int32_t excluded = (std::int32_t{1} << drivetrain->Owner().Layer()) |
                                  (std::int32_t{1} << Owner().Layer()) |
                                  engine::LayerMask::GetMask({"RoadTrigger", "TeachTrigger", "RoadLine"});
    layerMask = ~excluded;
  }
  if (!model) {
    engine::SceneObject& temp = engine::SceneObject::Create("temp_model", GetTransform());
    temp.GetTransform().SetLocalPositionAndRotation(engine::Vector3::kZero, engine::Quaternion::kIdentity);
    model = &temp;
  }
  // Converts a suspension distance into the wheel's local units: a car scaled by 2 with a wheel
  // scaled by 1 gives 0.5. A zero scale falls back to 1 to avoid the division.
  const float scale = drivetrain->GetTransform().LocalScale().y * GetTransform().LocalScale().y;
  localScale = scale != 0.0f ? 1.0f / scale : 1.0f;
  modelTransform = model ? &model->GetTransform() : nullptr;
  caliperModelTransform = caliperModel ? &caliperModel->GetTransform() : nullptr;
}

bool Wheel::BoundToEnabledBridge() const {
  return drivetrain && drivetrain->IsActiveAndEnabled() && body;
}

// An input of 0.5 with a limit of 30 gives 15 degrees; an unbound wheel reports 0.
float Wheel::GetSteerAngle() const {
  const float steer = drivetrain ? drivetrain->engine_inout.steerInput : 0.0f;
  return maxSteeringAngle * steer;
}

void Wheel::ResetTransform() {
  if (engine::Transform* node = modelTransform.Get()) {
    node->SetLocalPositionAndRotation(engine::Vector3::kZero, engine::Quaternion::kIdentity);
  }
}

// ---- each frame -----------------------------------------------------------------------

void Wheel::Update() {
  if (!drivetrain || !drivetrain->IsActiveAndEnabled()) return;
  UpdateVisual(engine::Time::DeltaTime());
  // Wraps the unbounded radians into one turn: 7 rad is about 401 degrees and becomes about 41.
  wheelRot = engine::Mathf::Repeat(rotation * engine::Mathf::kRad2Deg, 360.0f);
}

void Wheel::UpdateVisual(float dt) {
  engine::Transform* node = modelTransform.Get();
  if (node == nullptr) return;
  const float steer = drivetrain->engine_inout.steerInput;
  rotation += wheel_inout.angularVelocity * dt;
  // A NaN or infinity would otherwise stay in the running sum for good, so the spin restarts at 0.
  if (!std::isfinite(rotation)) rotation = 0.0f;
  // At full compression the model sits at the wheel node, and it hangs lower as the spring
  // extends. With travel 0.2, compression 0.05 and localScale 0.5 the height is -0.075.
  node->SetLocalPosition(engine::Vector3::kUp * ((wheel_inout.compression - suspensionTravel) * localScale));
  node->SetLocalRotation(engine::Quaternion::Euler(rotation * 57.29578f, maxSteeringAngle * steer, 0.0f));
  // Camber goes on the wheel node itself, not on the model, and replaces just the z angle so that
  // x and y keep their values.
  engine::Vector3 euler = GetTransform().LocalEulerAngles();
  euler.z = camber;
  GetTransform().SetLocalEulerAngles(euler);
  if (engine::Transform* caliper = caliperModelTransform.Get()) {
    caliper->SetLocalPosition(node->LocalPosition());
    caliper->SetLocalRotation(engine::Quaternion::Euler(0.0f, maxSteeringAngle * steer, 0.0f));
  }
}

// ---- around the physics step ----------------------------------------------------------

void Wheel::PrevPhysicsUpdate(driving::WheelInout& slot) {
  // An unbound wheel or a disabled bridge leaves the slot untouched.
  if (!BoundToEnabledBridge()) return;
  // The whole slot is copied first and written back at the end, so fields not set in between pass
  // through unchanged.
  wheel_inout = slot;
  const engine::Transform& node = GetTransform();
  const engine::Vector3 position = node.Position();
  // Kept for RunAddResultForce, which applies the road force at this point.
  modelPosition = modelTransform ? modelTransform->Position() : position;
  wheel_inout.modelPos = ToRecord(modelPosition);
  wheel_inout.pos = ToRecord(position);
  const engine::Quaternion world_rotation = node.Rotation();
  wheel_inout.rotation = {world_rotation.x, world_rotation.y, world_rotation.z, world_rotation.w};
  wheel_inout.wheelVelo = ToRecord(body->GetPointVelocity(position));

  // The ray reaches the tyre's bottom at full extension: travel 0.2 plus radius 0.3 gives 0.5.
  const float length = suspensionTravel + wheel_inout.radiusLoaded;
  racastResult = engine::PhysicsWorld::Current().Raycast(position, -node.Up(), length, layerMask);
  wheel_inout.hitOnGround = racastResult ? 1 : 0;
  // On a miss just hitOnGround changes; distance, normal and surface values stay as they came in
  // the slot.
  if (racastResult) {
    wheel_inout.hitDistance = racastResult->distance;
    wheel_inout.groundNormal = ToRecord(racastResult->normal);
    CheckSurface();
  }
  slot = wheel_inout;
}

void Wheel::CheckSurface() {
  // Cleared first, so that it is 1 only when a table entry matched.
  wheel_inout.findMaterial = 0;
  const engine::PhysicMaterial* material = nullptr;
  if (racastResult) {
    if (const engine::Collider* collider = racastResult->collider.Get())
      material = collider->SharedMaterial().get();
  }
  if (drivetrain && material != nullptr) {
    for (const MyPhysicMaterial& entry : drivetrain->physicMaterials) {
      // Materials are matched by identity, not by name or values, and the first matching entry
      // wins. Entries without a material are skipped.
      if (!entry.physicMaterial || entry.physicMaterial.get() != material) continue;
      wheel_inout.gripMaterial = entry.grip;
      wheel_inout.rollingFriction = entry.rollingFriction;
      wheel_inout.staticFriction = entry.staticFriction;
      wheel_inout.surfaceType = static_cast<std::int32_t>(entry.surfaceType);
      wheel_inout.findMaterial = 1;
      return;
    }
  }
  // Defaults for a collider without a material, or with one that is not in the table.
  wheel_inout.gripMaterial = 1.0f;
  wheel_inout.rollingFriction = 0.018f;
  wheel_inout.staticFriction = 1.0f;
  wheel_inout.surfaceType = static_cast<std::int32_t>(SurfaceType::track);
}

void Wheel::RunAddResultForce(driving::WheelInout& slot) {
  // Copied before the binding check, so the visual model gets the latest spin and compression even
  // when no force is applied.
  wheel_inout = slot;
  if (!BoundToEnabledBridge()) return;
  engine::Rigidbody& rigid = *body;
  const engine::Transform& node = GetTransform();
  const engine::Vector3 position = FromRecord(wheel_inout.pos);
  if (wheel_inout.bumpStopForce != 0.0f)
    rigid.AddForceAtPosition(node.Up() * wheel_inout.bumpStopForce, position);
  if (wheel_inout.forwardTorque != 0.0f) rigid.AddTorque(node.Forward() * wheel_inout.forwardTorque);
  // Uses the position from before the model call, the same one the model was given as modelPos.
  rigid.AddForceAtPosition(FromRecord(wheel_inout.finalRoadForce), modelPosition);
  // The model's standstill holding forces keep a slow car from creeping sideways or, when
  // braked, down a slope; above walking pace the tyres alone hold it.
  const float speed_sq = rigid.Velocity().SqrMagnitude();
  // Compares squared speeds: 4 stands for 2 m/s and 1 for 1 m/s. At 1.5 m/s the square is 2.25, so
  // the lateral force acts but the forward one does not, even with the brake on.
  if (speed_sq <= 4.0f) {
    rigid.AddForceAtPosition(FromRecord(wheel_inout.gravitylateral), modelPosition);
    if (speed_sq < 1.0f && (wheel_inout.brake != 0.0f || wheel_inout.handbrake != 0.0f)) {
      rigid.AddForceAtPosition(FromRecord(wheel_inout.gravityForward), modelPosition);
    }
  }
  slot = wheel_inout;
}
