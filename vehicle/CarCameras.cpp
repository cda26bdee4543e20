/*
 * Places the session camera either at the car's look point or on an orbit steered by touches.
 * FixedUpdate turns changes of the car's velocity into a small sway, and LateUpdate then writes
 * the transform from that sway or from the touches. The look point (target) gates both steps,
 * while the car (mtarget) is the source of the cached body and drivetrain, so TakeCarParts has to
 * follow a change of mtarget. The two modes share x and y: offsets on the look angles in the
 * driver look, absolute yaw and pitch in the orbit. SetCameraAngle therefore rewrites them when it
 * switches modes.
 */
#include "vehicle/CarCameras.h"

#include <cmath>

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/Setup.h"

namespace {

bool IsNaN(float value) {
  return std::isnan(value);
}

// With no event system nothing counts as selected, so touches still reach the orbit.
bool UiSelected() {
  const engine::EventSystem* events = engine::World::Current().FindService<engine::EventSystem>();
  return events != nullptr && events->CurrentSelectedObject() != nullptr;
}

}  // namespace

// Motion state is the original car's; the copy keeps the settings and its look point.
CarCameras::CarCameras(const CarCameras& other)
    : engine::Behaviour(other),
      mycamera(other.mycamera),
      target(other.target),
      distance(other.distance),
      height(other.height),
      yawAngle(other.yawAngle),
      pitchAngle(other.pitchAngle),
      rotationDamping(other.rotationDamping),
      heightDamping(other.heightDamping),
      min_height(other.min_height),
      max_height(other.max_height),
      dampFixedCamera(other.dampFixedCamera),
      mouseOrbitFixedCamera(other.mouseOrbitFixedCamera),
      mouseOrbitFixed(other.mouseOrbitFixed),
      driverView(other.driverView),
      xSpeed(other.xSpeed),
      ySpeed(other.ySpeed),
      yMinLimit(other.yMinLimit),
      yMaxLimit(other.yMaxLimit),
      distanceMin(other.distanceMin),
      distanceMax(other.distanceMax),
      mouseDamping(other.mouseDamping),
      x(other.x),
      y(other.y),
      carTag(other.carTag) {}

CarCameras::~CarCameras() = default;

// Target is the one scene reference the copy constructor carries over; Awake finds the car and its
// parts again from it.
void CarCameras::RemapReferences(const engine::CloneMap& map) {
  map.Remap(target);
}

void CarCameras::Awake() {
  Instance = this;
  if (engine::Transform* look = target.Get()) {
    if (look->Owner().CompareTag(carTag)) {
      // A look point carrying the tag is itself the car. Otherwise the car is taken to be its
      // grandparent, and with fewer than two parents mtarget stays as it was.
      mtarget = &look->Owner();
    } else if (look->Parent() != nullptr && look->Parent()->Parent() != nullptr) {
      mtarget = &look->Parent()->Parent()->Owner();
    }
    TakeCarParts();
  }
}

void CarCameras::OnDestroy() {
  // Another camera may have taken Instance in its own Awake; destroying this one must not clear
  // that entry.
  if (Instance == this) Instance.Reset();
}

void CarCameras::TakeCarParts() {
  engine::SceneObject* car = mtarget.Get();
  if (car == nullptr) return;
  targetBody = car->GetComponent<engine::Rigidbody>();
  drivetrain = car->GetComponent<Drivetrain>();
}

void CarCameras::NotifyCarChanged(engine::SceneObject* car) {
  const Setup* setup = car != nullptr ? car->GetComponent<Setup>() : nullptr;
  // A car without a Setup empties the look point just as a null car does. FixedUpdate and
  // LateUpdate then return early and the camera stays where it is.
  target = setup != nullptr ? setup->DriveViewPoint : engine::Ref<engine::Transform>();
  mtarget = car;
  TakeCarParts();
}

void CarCameras::SetCameraAngle(int index) {
  const engine::Vector3 look = target ? target->EulerAngles() : engine::Vector3::kZero;
  if (index == 1) {
    distance = 6.0f;
    mycamera = Cameras::TouchMove;
    // The orbit starts from the view the driver had. With look angles (0, 90, 0), no steer or yaw
    // offset and pitchAngle -2.5, x is 90 and y is 0 - 2.5 + 15 = 12.5.
    x = curr_steer_rotation + look.y + yawAngle;
    y = look.x + pitchAngle + 15.0f;
  } else if (index == 0) {
    // PlaceDriverLook adds all of these to the look point's pose, so values left from the orbit
    // would shift the view.
    x = 0.0f;
    y = 0.0f;
    mycamera = Cameras::DriverLook;
    distance = 0.0f;
    height = 0.0f;
    yawAngle = 0.0f;
    pitchAngle = 0.0f;
  }
}

// Measured in the car's own axes, so a steady turn hardly changes it; HeadMotion adds the
// centrifugal part separately for that reason. Without a body the result is zero.
engine::Vector3 CarCameras::CarLocalVelocity() const {
  const engine::Rigidbody* body = targetBody.Get();
  if (body == nullptr) return engine::Vector3::kZero;
  return body->GetTransform().InverseTransformDirection(body->Velocity());
}

void CarCameras::NotifyForceStop() {
  // HeadMotion will take this as its old velocity, so its next difference starts from the speed
  // after the stop.
  if (mtarget) velocity = CarLocalVelocity();
}

float CarCameras::WrapAngle(float angle) {
  // The remainder keeps its sign and drops whole turns: 725 becomes 5, and 190 becomes 190 - 360 =
  // -170.
  angle = std::fmod(angle, 360.0f);
  if (angle > 180.0f) angle -= 360.0f;
  return angle;
}

float CarCameras::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return engine::Mathf::Clamp(angle, min, max);
}

bool CarCameras::isEnlargc(const engine::Vector2& oP1, const engine::Vector2& oP2, const engine::Vector2& nP1,
                           const engine::Vector2& nP2) {
  return engine::Vector2::Distance(nP1, nP2) > engine::Vector2::Distance(oP1, oP2);
}

// ---- head motion (physics step) -------------------------------------------------------

void CarCameras::FixedUpdate() {
  if (!dampFixedCamera || !target) return;
  HeadMotion(engine::Time::DeltaTime());
}

void CarCameras::HeadMotion(float dt) {
  oldVelocity = velocity;
  velocity = CarLocalVelocity();
  // Each Lerp below starts from the previous deltaMovement, so a NaN let through here could
  // persist in the sway.
  if (IsNaN(velocity.x)) velocity = engine::Vector3::kZero;
  deltaVelocity = velocity - oldVelocity;
  if (IsNaN(deltaVelocity.x)) deltaVelocity = engine::Vector3::kZero;
  if (const Drivetrain* car = drivetrain.Get()) centrifugalAccel = car->GetCentrifugalAccel();
  deltaMovementOld = deltaMovement;
  if (dt <= 0.0f) return;
  accel = deltaVelocity / dt + centrifugalAccel * engine::Vector3::kRight;
  // A gain of 1 m/s along z in a 0.02 s step gives accel 50 and wanted 50 * 0.0004 * 50 = 1. The
  // Lerp takes 0.04 of it, so from rest deltaMovement.z becomes 0.04.
  const engine::Vector3 wanted = accel * dt * dt * 50.0f;
  deltaMovement = engine::Vector3::Lerp(deltaMovementOld, wanted, engine::Mathf::Clamp01(2.0f * dt));
  deltaMovement.z = engine::Mathf::Clamp(deltaMovement.z, -0.1f, 0.3f);
  deltaMovement.y = engine::Mathf::Clamp(deltaMovement.y, -0.2f, 0.2f);
  deltaMovement.x = engine::Mathf::Clamp(deltaMovement.x, -0.01f, 0.01f);
  // Computed from the limited sway: at z = 0.3 and y = 0 the product is -6, which is cut to -5
  // degrees.
  deltaPitchAngle = engine::Mathf::Clamp(20.0f * deltaMovement.y - 20.0f * deltaMovement.z, -5.0f, 5.0f);
}

// ---- placement (after every per-frame update) -----------------------------------------

void CarCameras::LateUpdate() {
  if (!target) return;
  if (mycamera == Cameras::DriverLook) {
    UpdateSteerFollow(engine::Time::DeltaTime());
    PlaceDriverLook();
  } else {
    PlaceOrbit(engine::Time::DeltaTime());
  }
}

void CarCameras::UpdateSteerFollow(float dt) {
  last_follow_steer = follow_steer;
  if (!follow_steer) {
    // Switching steer follow off drops the turn at once, without easing back.
    curr_steer_rotation = 0.0f;
    return;
  }
  const Drivetrain* car = drivetrain.Get();
  // Without a drivetrain the wheels count as straight, so the view returns to the centre at
  // kReturnRate.
  const float steer = car != nullptr ? WrapAngle(car->GetSteerRotation()) : 0.0f;
  const float rate = std::fabs(steer) >= 1.0f ? follow_speed : kReturnRate;
  curr_steer_rotation = engine::Mathf::MoveTowards(curr_steer_rotation, steer, rate * dt);
}

void CarCameras::PlaceDriverLook() {
  engine::Transform& camera = GetTransform();
  const engine::Transform& look = *target;
  const engine::Vector3 angles = look.EulerAngles();
  rotation = engine::Quaternion::Euler(y + angles.x + pitchAngle + deltaPitchAngle,
                                       x + curr_steer_rotation + angles.y + yawAngle, angles.z);
  // Once the clamped factor reaches 1 the camera takes the new rotation outright.
  camera.SetRotation(engine::Quaternion::Slerp(camera.Rotation(), rotation,
                                               engine::Mathf::Clamp01(engine::Time::ScaledTime())));
  const bool car_steady = deltaVelocity == engine::Vector3::kZero;
  // Both branches replace the rotation just set and leave out x, y and deltaPitchAngle. These
  // therefore show only while damping is on and the velocity is changing.
  if (!dampFixedCamera) {
    camera.SetEulerAngles({angles.x + pitchAngle, angles.y + yawAngle, angles.z});
  } else if (car_steady) {
    camera.SetEulerAngles({angles.x + pitchAngle, curr_steer_rotation + angles.y + yawAngle, angles.z});
  }
  // Forward is read after the final rotation is written; an earlier reading would put the camera
  // behind the old heading.
  engine::Vector3 position = look.Position() + engine::Vector3::kUp * height - camera.Forward() * distance;
  if (dampFixedCamera && !car_steady) {
    // The head sways against the acceleration.
    position = position - (deltaMovement.z * look.Forward() + deltaMovement.y * look.Up() +
                           deltaMovement.x * look.Right());
  }
  camera.SetPosition(position);
}

void CarCameras::ReadTouches() {
  const engine::Input& input = engine::Input::Current();
  if (input.TouchCount() == 1) {
    const engine::Touch& touch = input.GetTouch(0);
    if (touch.phase != engine::TouchPhase::Moved) return;
    x += touch.delta_position.x * xSpeed;
    // Dragging up lowers the pitch: 100 units at ySpeed 0.1 take 10 degrees off y.
    y -= touch.delta_position.y * ySpeed;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
  } else if (input.TouchCount() == 2) {
    const engine::Touch& first = input.GetTouch(0);
    const engine::Touch& second = input.GetTouch(1);
    if (first.phase != engine::TouchPhase::Moved && second.phase != engine::TouchPhase::Moved) return;
    // The step is the same however far the fingers moved, and an unchanged gap counts as not
    // wider, so it zooms out.
    distance += isEnlargc(oldops1, oldops2, first.position, second.position) ? -kZoomStep : kZoomStep;
    // Stored after the comparison; stored before it, the pair would be compared with itself.
    oldops1 = first.position;
    oldops2 = second.position;
  }
}

void CarCameras::PlaceOrbit(float dt) {
  if (!UiSelected()) ReadTouches();
  engine::Transform& camera = GetTransform();
  // Eases toward the wanted angles: at 0.02 s and mouseDamping 10, each frame covers a fifth of
  // the remaining turn.
  rotation =
      engine::Quaternion::Slerp(camera.Rotation(), engine::Quaternion::Euler(y, x, 0.0f), dt * mouseDamping);
  camera.SetRotation(rotation);
  // ReadTouches adds steps without a limit, so the range is applied here before use: 5 - 5 = 0
  // becomes 4 with the default limits.
  distance = engine::Mathf::Clamp(distance, distanceMin, distanceMax);
  engine::Vector3 position = target->Position() + rotation * engine::Vector3(0.0f, 0.0f, -distance);
  // Only the height is raised, so at this floor the camera keeps its angle and no longer points
  // exactly at the target.
  position.y = std::max(position.y, kMinOrbitHeight);
  camera.SetPosition(position);
}
