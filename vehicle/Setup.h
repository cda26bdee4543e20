#pragma once

#include <optional>
#include <string>
#include <vector>

#include "native/driving/driving.h"
#include "persistence/teaching/MirrorData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "vehicle/SetupText.h"

namespace engine {
class Camera;
class Collider;
class Transform;
}  // namespace engine

class AerodynamicResistance;
class CarController;
class CarControllerTransmit;
class Drivetrain;
class PlayerCarController;
class Wing;

/// The set-up component on a car's root: the car's reference points and mirror cameras,
/// and the loader of the car's parameter file, whose values fill the bridge's records,
/// axles, wheels, input holders, clutch curve and surface table before the car is set up in
/// the vehicle model. A bad entry in the file is skipped with a warning; the load always
/// finishes and the car is always set up.
class Setup : public engine::Behaviour {
 public:
  /// Bite point used when the file gives none (or an unreadable one).
  static constexpr float kDefaultClutchPoint = 0.675f;
  /// Forward gears a parameter file may declare (the record holds R, N and five more).
  static constexpr int kMaxForwardGears = driving::DRIVING_GEAR_COUNT - 2;

  Setup();
  Setup(const Setup& other) = default;
  void RemapReferences(const engine::CloneMap& map) override;

  /// Loads the parameter file and sets the car up; once loaded, only force loads again.
  void LoadSetup(bool force);
  /// Applies the side's current mirror pose to its mirror camera.
  void UpdateMirror(bool isLeft);
  void SetTorque(float value) { torque = value; }
  /// Reads the parameter values from text into the car (the sections of a load); public for
  /// tools and tests that bring their own text.
  void ApplySetupText(const SetupText& text);

  int LMirrorId = 0;
  int RMirrorId = 0;
  MirrorData initLeftData;
  MirrorData initRightData;
  bool loadingSetup = false;
  bool hasLoaded = false;
  bool savingSetup = false;
  engine::Ref<engine::Camera> top_show_camera;
  engine::Ref<engine::Transform> DriveViewPoint;
  engine::Ref<engine::Transform> FrontPos;
  engine::Ref<engine::Transform> TailPos;
  engine::Ref<engine::Transform> LeftPos;
  engine::Ref<engine::Transform> RightPos;
  engine::Ref<engine::Transform> FRWheelPos;
  engine::Ref<engine::Transform> FLWheelPos;
  engine::Ref<engine::Transform> RRWheelPos;
  engine::Ref<engine::Transform> RLWheelPos;
  engine::Ref<engine::Collider> body_collider;
  engine::Ref<engine::Transform> drive_look_point;
  engine::Ref<engine::Transform> god_look_point;
  engine::Ref<engine::Transform> leftMirror;
  engine::Ref<engine::Transform> midMirror;
  engine::Ref<engine::Transform> rightMirror;
  std::string value;
  std::string message;
  std::string setupFileText;
  std::string currentFilePath;
  engine::Ref<Drivetrain> drivetrain;
  engine::Ref<AerodynamicResistance> aerodynamicResistance;
  engine::Ref<PlayerCarController> userCarController;
  engine::Ref<CarControllerTransmit> transmitController;
  std::vector<engine::Ref<Wing>> wings;
  MirrorData leftMirrorData;
  MirrorData rightMirrorData;
  float clutchPoint = 0.0f;
  float initClutchPoint = kDefaultClutchPoint;
  float torque = 1.0f;
  bool has_init = false;

 protected:
  void Awake() override;

 private:
  void LookUpComponents();
  /// The parameter text: the school package's override file, else the vehicle's own text.
  [[nodiscard]] std::optional<SetupText> FindSetupText();
  void ReadBody(const SetupText& text);
  void ReadEngine(const SetupText& text);
  void ReadTransmission(const SetupText& text);
  void ReadAxles(const SetupText& text);
  void ReadAxle(const SetupText& text, const std::string& suffix, driving::AxleParam& axle);
  void ReadWheels(const SetupText& text);
  void ReadWings(const SetupText& text);
  void ReadControllerType(const SetupText& text);
  void ReadHolder(const SetupText& text, const std::string& section, CarController& holder, bool player);
  void ReadSurfaces(const SetupText& text);
  void ReadMirror(const SetupText& text, bool isLeft);
  [[nodiscard]] bool IsAICar() const;
};
