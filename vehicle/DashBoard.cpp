/*
 * Carries the drivetrain's record to the instruments on each update: it derives the speeds, turns
 * the needles and writes the texts. Start looks up the drivetrain above the dashboard and caches
 * the text meshes and the unit factor, and Update works from these, skipping instruments that are
 * not wired.
 */
#include "vehicle/DashBoard.h"

#include <cmath>

#include "platform/core/CloneMap.h"
#include "platform/render/TextMesh.h"
#include "vehicle/Drivetrain.h"

namespace {
constexpr float kMaxSpeedoAngle = 450.0f;
}  // namespace

std::string DashBoard::SpeedText(float digital_speed) {
  return std::to_string(static_cast<long long>(std::nearbyint(digital_speed)));
}

std::string DashBoard::GearText(bool automatic, int auto_gear, int neutral, int gear) {
  // P wins over the gear: with neutral at 1, an automatic in P shows "P" even if gear 2 is
  // engaged.
  if (automatic && auto_gear == static_cast<int>(AutoGear::P)) return "P";
  if (gear < neutral) return "R";
  if (gear == neutral) return "H";
  return std::to_string(gear - neutral);
}

void DashBoard::RemapReferences(const engine::CloneMap& map) {
  // Just the wired objects go through the map; Start looks up the text meshes and the drivetrain
  // again.
  map.Remap(digitalSpeedoOnBoard);
  map.Remap(digitalGearOnBoard);
  map.Remap(tachoMeterNeedleOnBoard);
  map.Remap(speedoMeterNeedleOnBoard);
}

void DashBoard::Start() {
  drivetrain = GetComponentInParent<Drivetrain>(true);
  if (digitalSpeedoOnBoard) textMeshSpeed = digitalSpeedoOnBoard->GetComponent<engine::TextMesh>();
  if (digitalGearOnBoard) textMeshGear = digitalGearOnBoard->GetComponent<engine::TextMesh>();
  // Read once, so changing digitalSpeedoUnit after Start does not change the text.
  factor = digitalSpeedoUnit == Unit::Kmh ? 3.6f : 2.237f;
}

void DashBoard::TurnNeedle(engine::SceneObject* needle, float angle_deg) {
  if (needle == nullptr) return;
  engine::Transform& node = needle->GetTransform();
  // Only z is replaced, which keeps the x and y angles at which the needle is mounted.
  engine::Vector3 euler = node.LocalEulerAngles();
  euler.z = angle_deg;
  node.SetLocalEulerAngles(euler);
}

void DashBoard::Update() {
  const Drivetrain* bridge = drivetrain.Get();
  if (bridge == nullptr) return;
  const driving::EngineInout& state = bridge->engine_inout;
  absVelo =
      speedoMeterType == SpeedoMeterType::RigidBody ? std::fabs(state.velo) : std::fabs(state.wheelTireVelo);
  speedoMeterVelo = absVelo * 3.6f;
  digitalSpeedoVelo = absVelo * factor;
  // Lifts the band from 1 to 2 by one: 1.2 is shown as 2 instead of 1.
  if (adjustDigitalSpeedoVelo && digitalSpeedoVelo >= 1.0f && digitalSpeedoVelo <= 2.0f)
    digitalSpeedoVelo += 1.0f;
  // The needle works in km/h whatever the digital unit is.
  actualspeedoMeterNeedleAngle =
      std::min(speedoMeterNeedleAngle + absVelo * 3.6f * speedoMeterFactor, kMaxSpeedoAngle);
  actualtachoMeterNeedleAngle = tachoMeterNeedleAngle + state.rpm * RPMFactor * 0.01f;
  if (engine::TextMesh* speed = textMeshSpeed.Get())
    speed->SetText(showSpeedGUI ? SpeedText(digitalSpeedoVelo) : "");
  TurnNeedle(speedoMeterNeedleOnBoard.Get(), actualspeedoMeterNeedleAngle);
  TurnNeedle(tachoMeterNeedleOnBoard.Get(), actualtachoMeterNeedleAngle);
  if (engine::TextMesh* gear = textMeshGear.Get()) {
    gear->SetText(GearText(bridge->IsAutomatic(), state.auto_gear, bridge->neutral, state.gear));
  }
}
