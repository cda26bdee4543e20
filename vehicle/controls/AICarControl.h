#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class Transform;
}

class AIRaodTrigger;
class CarControllerTransmit;
class Drivetrain;

/// Drives the lead car of the half-clutch lesson through its code-fed input holder, once
/// per frame: it follows the path of its child points in first gear, creeping on a clutch
/// held around the bite point; it waits with brake and clutch down while the learner's
/// engine is off, coasts with the clutch down once the learner is 12 m behind (and also
/// brakes from 18 m), drives off with the clutch released in part 2, and stops its engine
/// for good when its sensor reaches the end of the road.
class AICarControl : public engine::Behaviour {
 public:
  /// Learner distances (m) from which the lead car coasts, and also brakes.
  static constexpr float kCoastDistance = 12.0f;
  static constexpr float kBrakeDistance = 18.0f;
  /// A point counts as reached this far (m) before it along the path.
  static constexpr float kReachDistance = 2.0f;
  /// Lateral offset (m) below which the target counts as straight ahead.
  static constexpr float kSideDeadBand = 0.05f;
  static constexpr float kSteerGain = 5.5f;
  /// Length of the lead car minus what getSpaceBetween reports, m.
  static constexpr float kCarLength = 4.52f;
  /// Gear index the lead car asks for (first gear).
  static constexpr int kFirstGear = 2;

  AICarControl() = default;
  AICarControl(const AICarControl& other) = default;

  /// Takes the two cars, reads the path from this object's children and sets the lead car
  /// up for code-fed driving.
  void InstallConfig(engine::Transform* learner_car, engine::Transform* lead_car);
  /// Back to the start values.
  void reset();
  void setStep(int part) { partIndex = part; }
  /// Places the lead car (local position and Euler angles, degrees).
  void setAICar(const engine::Vector3& local_position, const engine::Vector3& local_euler);
  [[nodiscard]] engine::Vector3 getAIPosition() const;
  /// The lead car's reported speed, m/s.
  [[nodiscard]] float getSpeed() const;
  [[nodiscard]] float getSpaceBetween() const { return spaceBetween - kCarLength; }
  /// Places the learner's car 10 m behind the lead car along the path.
  void PutCarStraight();

  engine::Ref<AIRaodTrigger> stopTrigger;
  engine::Ref<CarControllerTransmit> aiInput;
  engine::Ref<Drivetrain> drivetrain;
  engine::Ref<engine::Transform> mainCar;
  engine::Ref<engine::Transform> aiCar;
  bool firstFrame = true;
  /// 0 and 1 follow on the half-clutch, 2 drives off; negative: stopped.
  int partIndex = 0;
  std::vector<engine::Ref<engine::Transform>> pathPoints;
  /// Entry i: metres from point i - 1 to point i; entry 0: from the last point to the first.
  std::vector<float> pointDis;
  int pointLen = 0;
  /// The point being driven to; -1 before the first, pointLen once the path is done.
  int aiPointIndex = -1;
  engine::Vector3 aiPoint;
  float randClutch = 0.4f;
  /// The clutch pedal sent (1 = fully down).
  float curClutch = 1.0f;
  float curSteer = 0.0f;
  float curBrake = 0.0f;
  float curThrottle = 0.0f;
  /// Metres between the two cars at the last check.
  float spaceBetween = 10.0f;
  bool isUpdate = false;

 protected:
  void Update() override;

 private:
  void RestoreStartValues();
  void Send(float throttle, float brake, float steer, float clutch);
  void Creep(float bite);
  void calcSteer();
  /// The path point before point index (the path is closed).
  [[nodiscard]] int PreviousIndex(int index) const;
  [[nodiscard]] engine::Vector3 PointPosition(int index) const;
  [[nodiscard]] bool LearnerEngineOn() const;
};
