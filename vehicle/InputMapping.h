#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class InputValueSource;

/// Named values of the driving panel's on-screen controls, read by the player's input
/// holder once per frame. Controls are found by object name under the panel's two groups
/// when the table is created; a missing control answers false and 0.
class InputMapping : public engine::Behaviour {
 public:
  static constexpr const char* SteerKey = "SteerWheel";
  static constexpr const char* ClutchKey = "ClutchBar";
  static constexpr const char* BrakeKey = "Brake";
  static constexpr const char* ThrottleKey = "Throttle";
  static constexpr const char* HandbrakeKey = "Handbrake";
  static constexpr const char* StartEngineKey = "StartEngine";
  static constexpr const char* HornKey = "Trumpet";
  static constexpr const char* Wiper1 = "Wiper1";
  static constexpr const char* Wiper2 = "Wiper2";
  static constexpr const char* Wiper3 = "Wiper3";
  static constexpr const char* WiperClose = "WiperX";
  static constexpr const char* ViewSwitch = "ViewSwitch";
  static constexpr const char* StallKey = "Stall";
  static constexpr const char* MGearxKey = "ManualGearx";
  static constexpr const char* MGearwKey = "ManualGearw";
  static constexpr const char* AGearKey = "AutolGear";
  static constexpr const char* TurnLeftKey = "TurnLeft";
  static constexpr const char* TurnRightKey = "TurnRight";
  static constexpr const char* DoubleFlashKey = "DoubleFlash";
  static constexpr const char* FogLightKey = "FogLight";
  static constexpr const char* SafetyBeltKey = "Safety";
  static constexpr const char* FarLightKey = "FarLight";
  static constexpr const char* NearLightKey = "NearLight";
  static constexpr const char* CautionLightKey = "CautionLight";
  static constexpr const char* OutLineLightKey = "OutlineLight";
  static constexpr const char* LightOnKey = "LightsOn";
  static constexpr const char* LightOffKey = "LightsOff";

  /// The table to query: the last one created; none once it is destroyed.
  static engine::Ref<InputMapping> Instance;
  /// The current car has an automatic gearbox; written when a car is selected, kept for
  /// the process.
  static bool autoClutch;

  void RemapReferences(const engine::CloneMap& map) override;
  /// True when key is registered, its control is alive and being held.
  [[nodiscard]] bool GetButton(std::string_view key) const;
  /// True when key is registered, its control is alive and triggered.
  [[nodiscard]] bool GetTrigger(std::string_view key) const;
  /// The control's value when key is registered and its control alive; 0 otherwise.
  [[nodiscard]] float GetAxis(std::string_view key) const;
  /// The control registered under key (the component a finger works); null when none.
  [[nodiscard]] engine::Component* GetControl(std::string_view key) const;
  /// The control on the descendant of node named name (direct children first); null, with
  /// an error log, when there is none.
  [[nodiscard]] static InputValueSource* GetComponentInputControl(const engine::Transform* node,
                                                                  std::string_view name);

  /// Set before creation: the group of the steering-side controls.
  engine::Ref<engine::Transform> directionControl;
  /// Set before creation: the group of pedals, clutch, handbrake and gear controls.
  engine::Ref<engine::Transform> powerControl;

 protected:
  void Awake() override;

 private:
  struct Binding {
    engine::Ref<engine::Component> component;
    InputValueSource* control = nullptr;
  };

  void Register(const char* key, const engine::Transform* group);
  [[nodiscard]] const InputValueSource* Find(std::string_view key) const;

  std::unordered_map<std::string, Binding> key_mappings;
};
