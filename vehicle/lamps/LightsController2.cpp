/*
 * Keeps an on/off flag per lamp mask and sends it, with a brightness, to that mask's renderer. The
 * work has two steps: UpdateLights turns the car's inputs into latched states and mask flags
 * through Set, then RenderLights pushes the masks out, so a flag changed by Set shows only after
 * the next RenderLights. The latches and pulse intensities are shared with the base class, whose
 * own UpdateLights runs last.
 */
#include "vehicle/lamps/LightsController2.h"

#include "platform/core/CloneMap.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/CarController.h"
#include "vehicle/Drivetrain.h"

// props_block is not copied and starts empty; RenderLights sets both of its properties before each
// use.
LightsController2::LightsController2(const LightsController2& other)
    : LightsController(other), lights_mask(other.lights_mask), state_value(other.state_value) {}

void LightsController2::RemapReferences(const engine::CloneMap& map) {
  LightsController::RemapReferences(map);
  // The masks belong to this class, so their renderer references have to be remapped here in
  // addition to the base class's own.
  for (LightsMask& mask : lights_mask) map.Remap(mask.renderer);
}

bool LightsController2::IsOn(int index) const {
  return index >= 0 && index < static_cast<int>(lights_mask.size()) &&
         lights_mask[static_cast<std::size_t>(index)].light_on;
}

void LightsController2::Set(std::initializer_list<int> entries, bool on) {
  for (const int index : entries) {
    // Indexes outside the list are dropped, so with only 17 masks entry 16 is still set and entry
    // 19 is ignored.
    if (index >= 0 && index < static_cast<int>(lights_mask.size()))
      lights_mask[static_cast<std::size_t>(index)].light_on = on;
  }
}

void LightsController2::OnAwaked() {
  belt_safety = false;
  Set({kBeltSign}, true);
  state_value.y = 1.0f;
  turn_sign_intensity = 1.0f;
  safty_sign_intensity = 1.0f;
  RenderLights();
}

void LightsController2::OnDisabled() {
  turn_sign_intensity = 1.0f;
  safty_sign_intensity = 1.0f;
  // An empty block lets each lamp show its material's own values.
  const engine::MaterialPropertyBlock empty;
  for (const LightsMask& mask : lights_mask) {
    if (engine::MeshRenderer* renderer = mask.renderer.Get()) renderer->SetPropertyBlock(empty);
  }
  StopSound(turnLightsSource.Get());
  // With these latches cleared, an input that is still on counts as a change at the next update.
  fogLightsOn = false;
  turnLeftLightsOn = false;
  turnRightLightsOn = false;
  doubleFlashLightsOn = false;
  belt_safety = false;
  handbrakeLightsOn = false;
}

void LightsController2::UpdateLights(bool isAI) {
  const CarController* holder = carController.Get();
  // Without a drivetrain, controller or masks the flags stay as they were, but rendering and the
  // base update still run.
  if (HasDrivetrain() && holder != nullptr && !lights_mask.empty()) {
    const LightsInput& in = holder->lightsInput;
    Set({kBrake0, kBrake1}, holder->brakeKey);
    if (FollowInput(in.turnLeftLightsInput, turnLeftLightsOn)) {
      Set({kLeft0, kLeft0 + 1, kLeft2, kLeftSign}, turnLeftLightsOn);
      if (!turnLeftLightsOn) StopSound(turnLightsSource.Get());
    }
    if (FollowInput(in.turnRightLightsInput, turnRightLightsOn)) {
      Set({kRight0, kRight0 + 1, kRight2, kRightSign}, turnRightLightsOn);
      if (!turnRightLightsOn) StopSound(turnLightsSource.Get());
    }
    // Comes after both indicator blocks to read their fresh latches and have the last word on the
    // signs: with left on, ending the hazard gives entry 19 false || true, lit, and entry 20 false
    // || false, dark.
    if (FollowInput(in.doubleFlashLightsInput, doubleFlashLightsOn)) {
      Set({kLeftSign}, doubleFlashLightsOn || turnLeftLightsOn);
      Set({kRightSign}, doubleFlashLightsOn || turnRightLightsOn);
      if (!doubleFlashLightsOn) StopSound(turnLightsSource.Get());
    }
    UpdatePulses();
    // UpdateHighBeamState has to stand first: with the operands swapped, && would skip it on a car
    // that is not under player control.
    if (UpdateHighBeamState() && UnderPlayerControl()) {
      Set({kLowBeam0, kLowBeam1, kHighBeamSign}, farLightsOn || in.cautionLightInput);
    }
    Set({kReverse0, kReverse1}, drivetrain->engine_inout.gear == 0);
    bool resynced = false;
    // On a car not under player control, the update that takes a change writes no lamp; the next
    // one gets false here and copies nearLightsOn to entries 0 and 1.
    if (UpdateLowBeamState(resynced)) {
      if (UnderPlayerControl()) Set({kLowBeam0, kLowBeam1, kLowBeamSign}, nearLightsOn);
    } else {
      if (resynced) Set({kLowBeamSign}, LowBeamSourcesOn());
      Set({kLowBeam0, kLowBeam1}, nearLightsOn);
    }
    Set({kBrake0, kBrake1}, holder->brakeKey);
    if (!isAI) UpdatePlayerOnlyLamps();
  }
  RenderLights();
  LightsController::UpdateLights(isAI);
}

// Dereferences carController and drivetrain unchecked, relying on the guard in UpdateLights.
void LightsController2::UpdatePlayerOnlyLamps() {
  const CarController& holder = *carController;
  const LightsInput& in = holder.lightsInput;
  if (FollowInput(holder.handbrakeInput > 0.5f, handbrakeLightsOn)) {
    if (handbrakeLightsOn) {
      PlayOnce(handBrakeUpSource.Get(), handBrakeUpVolume);
    } else {
      PlayOnce(handBrakeDownSource.Get(), handBrakeDownVolume);
    }
  }
  Set({kHandbrakeSign}, handbrakeLightsOn);
  if (FollowInput(in.fogLightsInput, fogLightsOn)) Set({kFog0, kFog1, kFogSign}, fogLightsOn);
  Set({kEnginePowerSign}, drivetrain->engine_inout.enginePowerOn != 0);
  if (FollowInput(in.beltSafeInput, belt_safety)) {
    PlayOnce((belt_safety ? safetyBeltOnSource : safetyBeltOffSource).Get(), safetyBeltOffVolume);
  }
  Set({kBeltSign}, !belt_safety);
  if (FollowInput(in.outlineLightInput, outlineLightOn))
    Set({kClearance0, kClearance1, kClearanceSign}, outlineLightOn);
}

void LightsController2::RenderLights() {
  for (std::size_t i = 0; i < lights_mask.size(); ++i) {
    const LightsMask& mask = lights_mask[i];
    engine::MeshRenderer* renderer = mask.renderer.Get();
    if (renderer == nullptr) continue;
    const int index = static_cast<int>(i);
    state_value.x = mask.light_on ? 1.0f : 0.0f;
    // state_value is reused for all entries, so y is reset each time; otherwise entry 21 would
    // inherit the indicator pulse from entry 20.
    state_value.y = 1.0f;
    if (index == kLeftSign || index == kRightSign) state_value.y = turn_sign_intensity;
    if (index == kBeltSign) state_value.y = safty_sign_intensity;
    props_block.SetVector(kUVSec, mask.light_uv);
    props_block.SetVector(kState, state_value);
    renderer->SetPropertyBlock(props_block);
  }
}
