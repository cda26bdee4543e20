#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {
class TextMesh;
}

class CarController;
class Drivetrain;

/// The car's instruments: the speedometer and tachometer needles turn with the speed and
/// the engine speed, and two 3D texts show the speed and the gear.
class DashBoard : public engine::Behaviour {
 public:
  enum class Docking { Left = 0, Right = 1 };
  enum class Unit { Kmh = 0, Mph = 1 };
  enum class SpeedoMeterType { RigidBody = 0, Wheel = 1 };

  DashBoard() = default;
  DashBoard(const DashBoard& other) = default;
  void RemapReferences(const engine::CloneMap& map) override;

  /// The digital speed as shown: the nearest whole number (halves to even).
  [[nodiscard]] static std::string SpeedText(float digital_speed);
  /// "P" for an automatic in P; else "R" below neutral, "H" at neutral, the forward gear's
  /// number above it.
  [[nodiscard]] static std::string GearText(bool automatic, int auto_gear, int neutral, int gear);

  float depth = 2.0f;
  bool showSpeedGUI = true;
  bool adjustDigitalSpeedoVelo = false;
  float tachoMeterNeedleAngle = 0.0f;
  float actualtachoMeterNeedleAngle = 0.0f;
  float RPMFactor = 3.5714f;
  float speedoMeterNeedleAngle = 0.0f;
  float actualspeedoMeterNeedleAngle = 0.0f;
  float speedoMeterFactor = 1.0f;
  SpeedoMeterType speedoMeterType = SpeedoMeterType::RigidBody;
  Unit digitalSpeedoUnit = Unit::Kmh;
  engine::Ref<engine::SceneObject> digitalSpeedoOnBoard;
  engine::Ref<engine::SceneObject> digitalGearOnBoard;
  engine::Ref<engine::SceneObject> tachoMeterNeedleOnBoard;
  engine::Ref<engine::SceneObject> speedoMeterNeedleOnBoard;
  engine::Ref<engine::TextMesh> textMeshSpeed;
  engine::Ref<engine::TextMesh> textMeshGear;
  /// The input holder driving the car (set by the bridge).
  engine::Ref<CarController> carController;
  engine::Ref<Drivetrain> drivetrain;
  float speedoMeterVelo = 0.0f;
  float digitalSpeedoVelo = 0.0f;
  float factor = 3.6f;
  float absVelo = 0.0f;
  std::vector<std::string> gear_titles{"R", "N", "1", "2", "3", "4", "5"};
  bool showGUIDashboard = true;
  float dashboardLightsDimension = 1.0f;
  Docking speedoMeterDocking = Docking::Right;
  float speedoMeterDimension = 1.0f;
  float tachoMeterDimension = 1.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  static void TurnNeedle(engine::SceneObject* needle, float angle_deg);
};
