#pragma once

#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class Drivetrain;

/// Builds the compact training car in code: a 1200 kg front-driven body with a box
/// collider, four wheels, the set-up's reference points, the three input holders and the
/// engine sound. Used where no vehicle bundle provides the car (tests, benchmarks, tools).
/// The car is wired but not yet set up: bind it to the facade (CarStateInfo::Init) or call
/// Setup::LoadSetup to read its parameter file and set it up in the vehicle model.
class TrainingCar {
 public:
  TrainingCar() = delete;

  /// The new car's root object, placed at position (the ground under the car's origin) with
  /// rotation, on the layer "Car" with its wheels on "Wheel". Each wheel node carries a
  /// trigger box the size of its tyre, tagged "Wheel".
  static engine::SceneObject& Build(const engine::Vector3& position = engine::Vector3::kZero,
                                    const engine::Quaternion& rotation = engine::Quaternion::kIdentity);
  /// Fills a bridge's template values (engine, axles, gear ratios) of the training car.
  static void FillTemplate(Drivetrain& drivetrain);
};
