/*
 * Drives a lead car along a path of child points while the learner's car follows. InstallConfig
 * must come first: it collects the cars, the points and the leg lengths, then lets Update run.
 * Each Update decides on pedals and clutch from the phase in partIndex and the gap to the learner,
 * steers towards the current point and sends the result as car input. For the clutch, 1 is fully
 * pressed and 0 fully let in. PutCarStraight uses the same path data to set the learner down
 * behind the lead car.
 */
#include "vehicle/controls/AICarControl.h"

#include <cmath>

#include "platform/base/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "vehicle/CarControllerTransmit.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/VehicleEnums.h"
#include "vehicle/controls/AIRaodTrigger.h"

void AICarControl::InstallConfig(engine::Transform* learner_car, engine::Transform* lead_car) {
  mainCar = learner_car;
  aiCar = lead_car;
  if (lead_car != nullptr) {
    const engine::SceneObject& car = lead_car->Owner();
    stopTrigger = car.GetComponentInChildren<AIRaodTrigger>(true);
    aiInput = car.GetComponent<CarControllerTransmit>();
    if (aiInput) aiInput->SetEnabled(true);
    drivetrain = car.GetComponent<Drivetrain>();
  }
  pointLen = GetTransform().ChildCount();
  pathPoints.clear();
  pointDis.assign(static_cast<std::size_t>(pointLen), 0.0f);
  for (int i = 0; i < pointLen; ++i) pathPoints.emplace_back(GetTransform().GetChild(i));
  for (int i = 0; i < pointLen; ++i) {
    const int from = i == 0 ? pointLen - 1 : i - 1;
    // Entry i is the length of the leg that ends at point i, and the leg into point 0 starts at
    // the last point. PutCarStraight reads it to learn how far the lead car has come.
    pointDis[static_cast<std::size_t>(i)] = engine::Vector3::Distance(PointPosition(from), PointPosition(i));
  }
  if (Drivetrain* car = drivetrain.Get()) {
    car->SetController(Controller::transmit, true);
    car->SetupEngine(false);
  }
  RestoreStartValues();
  isUpdate = true;
}

void AICarControl::RestoreStartValues() {
  curThrottle = 0.0f;
  // Minus one makes the next calcSteer load the first point.
  aiPointIndex = -1;
  partIndex = 0;
  firstFrame = true;
  randClutch = 0.4f;
  curClutch = 0.9f;
  curSteer = 0.0f;
  curBrake = 0.0f;
}

void AICarControl::reset() {
  RestoreStartValues();
}

void AICarControl::setAICar(const engine::Vector3& local_position, const engine::Vector3& local_euler) {
  if (engine::Transform* car = aiCar.Get()) {
    car->SetLocalPositionAndRotation(local_position, engine::Quaternion::Euler(local_euler));
  }
}

engine::Vector3 AICarControl::getAIPosition() const {
  return aiCar ? aiCar->LocalPosition() : engine::Vector3::kZero;
}

float AICarControl::getSpeed() const {
  return drivetrain ? drivetrain->engine_inout.velo : 0.0f;
}

int AICarControl::PreviousIndex(int index) const {
  // With ten points, 5 gives 4, 1 gives 9 and 0 gives 8.
  int previous = index - 1;
  if (previous < 1) previous += pointLen - 1;
  // Paths of one or two points would wrap outside the path.
  return engine::Mathf::Clamp(previous, 0, pointLen > 0 ? pointLen - 1 : 0);
}

engine::Vector3 AICarControl::PointPosition(int index) const {
  // An index outside the path, or a point that no longer exists, gives the origin instead of
  // failing.
  if (index < 0 || index >= static_cast<int>(pathPoints.size())) return engine::Vector3::kZero;
  const engine::Transform* point = pathPoints[static_cast<std::size_t>(index)].Get();
  return point != nullptr ? point->Position() : engine::Vector3::kZero;
}

bool AICarControl::LearnerEngineOn() const {
  const CarStateInfo* facade = CarStateInfo::Instance.Get();
  return facade != nullptr && facade->StateEngine();
}

void AICarControl::Send(float throttle, float brake, float steer, float clutch) {
  if (CarControllerTransmit* input = aiInput.Get()) {
    input->TransmitCarInput(throttle, brake, steer, false, clutch, kFirstGear);
  }
}

void AICarControl::Update() {
  Drivetrain* car = drivetrain.Get();
  if (!isUpdate || car == nullptr || !car->EngineRunning() || car->engine_inout.startEngineSucceed == 0)
    return;
  const float bite = car->engine_inout.clutchPoint;
  // Stopped for good, at the end of the path, or learner's engine off: hold the car on the full
  // brake with the clutch pressed.
  if (partIndex < 0 || aiPointIndex == pointLen || !LearnerEngineOn()) {
    Send(0.0f, 1.0f, 0.0f, 1.0f);
    return;
  }
  // One frame with the clutch pressed and no pedals comes first, so Creep lets the clutch in from
  // 1.
  if (firstFrame) {
    firstFrame = false;
    Send(0.0f, 0.0f, 0.0f, 1.0f);
    curClutch = 1.0f;
    return;
  }
  if (stopTrigger && stopTrigger->m_Trigger) {
    RestoreStartValues();
    // Has to follow RestoreStartValues, which sets partIndex to 0. The negative value keeps the
    // car braked, even with its engine running again, until the start values are restored.
    partIndex = -1;
    car->StopEngine(false);
    return;
  }
  bool waiting = false;
  if (partIndex == 0 || partIndex == 1) {
    // Local positions are compared directly, so the gap is right only if both cars share a parent.
    // With a car missing it counts as 0 and the lead car does not wait.
    spaceBetween = (mainCar && aiCar)
                       ? engine::Vector3::Distance(mainCar->LocalPosition(), aiCar->LocalPosition())
                       : 0.0f;
    // The lead car waits for a learner who falls behind: from kBrakeDistance on it brakes, while a
    // gap that reaches just kCoastDistance lets it roll with the clutch pressed.
    if (spaceBetween >= kBrakeDistance) {
      curClutch = 1.0f;
      curBrake = 1.0f;
      waiting = true;
    } else if (spaceBetween >= kCoastDistance) {
      curClutch = 1.0f;
      waiting = true;
    }
  }
  if (!waiting) {
    // This phase ignores the gap and drives with full throttle and the clutch let in.
    if (partIndex == 2) {
      curClutch = 0.0f;
      curThrottle = 1.0f;
    } else if (partIndex == 0 || partIndex == 1) {
      Creep(bite);
    }
  }
  calcSteer();
  Send(curThrottle, curBrake, curSteer, curClutch);
  // Pedals last one frame and must be set again by the branches above. The clutch is kept, because
  // Creep moves it on from its last value.
  curBrake = 0.0f;
  curThrottle = 0.0f;
  if (std::fabs(curClutch - randClutch) <= 0.005f) randClutch = bite - 0.25f;
}

// Moves the car on the clutch alone, without throttle, by letting it wander below the bite point
// and correcting when the car gets too fast or too slow.
void AICarControl::Creep(float bite) {
  // A target too close to the bite point or above it is drawn again: for a bite of 0.5 the new one
  // lies between 0.25 and 0.47.
  if (randClutch >= bite - 0.03f) randClutch = engine::Random::Range(bite - 0.25f, bite - 0.03f);
  // The step is a share of the remaining way: at 0.02 s a frame, going from 1.0 towards 0.3 gives
  // 0.986.
  curClutch = engine::Mathf::Lerp(curClutch, randClutch, engine::Time::DeltaTime());
  const float speed = getSpeed();
  // Both corrections replace the blended value and set the target to 1, so the next call draws a
  // new one. A gap above 10 cuts the drive even when the car is slow. Between 0.4 and 0.9 the
  // blended value stands.
  if (speed >= 0.9f || spaceBetween > 10.0f) {
    // Just past the bite point: no drive.
    randClutch = 1.0f;
    curClutch = bite + 0.05f;
  } else if (speed <= 0.4f) {
    // Well into the bite: more drive.
    randClutch = 1.0f;
    curClutch = bite - 0.1f;
  }
}

void AICarControl::calcSteer() {
  engine::Transform* car = aiCar.Get();
  if (car == nullptr) return;
  if (aiPointIndex == -1) {
    aiPointIndex = 0;
    // Index 0 now equals pointLen, which is the end-of-path test in Update.
    if (pointLen == 0) return;  // no path: nothing to follow, the car waits as at its end
    aiPoint = PointPosition(0);
  }
  // In the car's own space, x tells the side of the point and z how far ahead it is.
  const engine::Vector3 local = car->InverseTransformPoint(aiPoint);
  const engine::Vector3 heading = local.Normalized();
  float side = 0.0f;
  if (local.x > kSideDeadBand) side = 1.0f;
  if (local.x < -kSideDeadBand) side = -1.0f;
  // The dot product is the cosine of the angle to the point: straight ahead gives no steer, 60
  // degrees off gives half of kSteerGain. Inside the dead band side is 0, so the wheel stays
  // centred.
  curSteer = (1.0f - engine::Vector3::Dot(engine::Vector3::kForward, heading)) * kSteerGain * side;
  const engine::Vector3 leg = (aiPoint - PointPosition(PreviousIndex(aiPointIndex))).Normalized();
  // The distance left is measured along the leg, so a car that passes beside the point, or is
  // already beyond it, still moves on to the next one.
  if (engine::Vector3::Dot(aiPoint - car->Position(), leg) <= kReachDistance) {
    ++aiPointIndex;
    if (aiPointIndex < pointLen) aiPoint = PointPosition(aiPointIndex);
  }
}

void AICarControl::PutCarStraight() {
  engine::Transform* lead = aiCar.Get();
  engine::Transform* learner = mainCar.Get();
  // The index check also protects the pointDis lookup below, since aiPointIndex is -1 before the
  // first steer and pointLen at the end.
  if (lead == nullptr || learner == nullptr || aiPointIndex < 0 || aiPointIndex >= pointLen) return;
  const int previous = PreviousIndex(aiPointIndex);
  const engine::Vector3 leg = (aiPoint - PointPosition(previous)).Normalized();
  const float to_go = engine::Vector3::Dot(aiPoint - lead->Position(), leg);
  const float covered = pointDis[static_cast<std::size_t>(aiPointIndex)] - to_go;
  // On a leg of 30 with 12 to go, 18 are covered, so the learner goes 22 before aiPoint, which is
  // 10 behind the lead car on the same leg.
  if (covered >= 10.0f) {
    learner->SetPositionAndRotation(aiPoint - (to_go + 10.0f) * leg, engine::Quaternion::LookRotation(leg));
  } else {
    // Too little of this leg is covered, so the rest is taken from the leg before: with 4 covered,
    // the learner stands 6 before the earlier point and faces along that leg.
    const engine::Vector3 earlier = PointPosition(previous);
    const engine::Vector3 back_leg = (earlier - PointPosition(PreviousIndex(previous))).Normalized();
    learner->SetPositionAndRotation(earlier - (10.0f - covered) * back_leg,
                                    engine::Quaternion::LookRotation(back_leg));
  }
  // Matches the new placement at once; Update measures the gap again in the creeping phases.
  spaceBetween = 10.0f;
}
