/*
 * Shows the lamp states on an array of lamp meshes, each switched between a lit and an unlit UV
 * window. UpdateLights compares the inputs with the stored states, sets the on flags of the
 * matching entries, then draws them with RenderLights and hands over to the base for the belt
 * warning. Set changes flags only, so nothing is visible until RenderLights runs. Lamps and sounds
 * reserved for the player's car sit in UpdatePlayerOnlyLamps.
 */
#include "vehicle/lamps/LightsController1.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/CloneMap.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/CarController.h"
#include "vehicle/Drivetrain.h"

// The property block is not copied; RenderLights fills in both properties before each use.
LightsController1::LightsController1(const LightsController1& other)
    : LightsController(other), lights_states(other.lights_states), light_intensity(other.light_intensity) {}

void LightsController1::RemapReferences(const engine::CloneMap& map) {
  LightsController::RemapReferences(map);
  for (LightsState& state : lights_states) map.Remap(state.renderer);
}

bool LightsController1::IsOn(int index) const {
  return index >= 0 && index < static_cast<int>(lights_states.size()) &&
         lights_states[static_cast<std::size_t>(index)].isOn;
}

// Indices beyond the array are skipped, so a model with fewer entries can share the same calls.
void LightsController1::Set(std::initializer_list<int> entries, bool on) {
  for (const int index : entries) {
    if (index >= 0 && index < static_cast<int>(lights_states.size()))
      lights_states[static_cast<std::size_t>(index)].isOn = on;
  }
}

void LightsController1::OnAwaked() {
  light_intensity = 1.0f;
  belt_safety = false;
  // The belt counts as unfastened at the start, so its tell-tale is lit from the first drawing.
  Set({kBeltSign}, true);
  RenderLights();
}

// With these states cleared, an input still held after enabling again counts as a change and sets
// its entries anew.
void LightsController1::OnDisabled() {
  for (LightsState& state : lights_states) state.isOn = false;
  StopSound(turnLightsSource.Get());
  fogLightsOn = false;
  turnLeftLightsOn = false;
  turnRightLightsOn = false;
  doubleFlashLightsOn = false;
  belt_safety = false;
  handbrakeLightsOn = false;
}

void LightsController1::UpdateLights(bool isAI) {
  const CarController* holder = carController.Get();
  if (HasDrivetrain() && holder != nullptr && !lights_states.empty()) {
    const LightsInput& in = holder->lightsInput;
    if (FollowInput(in.turnLeftLightsInput, turnLeftLightsOn)) {
      Set({kLeftSign, kLeft0, kLeft1}, turnLeftLightsOn);
      if (!turnLeftLightsOn) StopSound(turnLightsSource.Get());
    }
    if (FollowInput(in.turnRightLightsInput, turnRightLightsOn)) {
      Set({kRightSign, kRight0, kRight1}, turnRightLightsOn);
      if (!turnRightLightsOn) StopSound(turnLightsSource.Get());
    }
    if (FollowInput(in.doubleFlashLightsInput, doubleFlashLightsOn)) {
      Set({kLeftSign, kRightSign, kLeft0, kLeft1, kRight0, kRight1}, doubleFlashLightsOn);
      if (!doubleFlashLightsOn) StopSound(turnLightsSource.Get());
    }
    // Follows the three indicator checks because one of them may have stopped the ticking while
    // another indicator is still on; the sound then resumes here.
    UpdatePulses();
    // The state update stands left of && so that it also runs, and switches the light sources,
    // when the player is not driving.
    if (UpdateHighBeamState() && UnderPlayerControl())
      Set({kHighBeamSign, kHighBeam0, kHighBeam1}, farLightsOn);
    // Gear 0 is reverse here. The entries are rewritten at each update, with no stored state to
    // compare.
    Set({kReverse0, kReverse1}, drivetrain->engine_inout.gear == 0);
    bool resynced = false;
    if (UpdateLowBeamState(resynced) && UnderPlayerControl())
      Set({kLowBeamSign, kLowBeam0, kLowBeam1}, nearLightsOn);
    Set({kBrake0, kBrake1}, holder->brakeKey);
    if (!isAI) UpdatePlayerOnlyLamps();
  }
  // Drawing stays outside the condition, so flags set elsewhere still appear when the drivetrain
  // or car controller is absent.
  RenderLights();
  // The base runs last so that the belt warning sees the belt_safety value just updated.
  LightsController::UpdateLights(isAI);
}

// The caller must have checked carController and drivetrain, as both are dereferenced here without
// a test.
void LightsController1::UpdatePlayerOnlyLamps() {
  const CarController& holder = *carController;
  const LightsInput& in = holder.lightsInput;
  if (FollowInput(holder.handbrakeInput > 0.5f, handbrakeLightsOn)) {
    if (handbrakeLightsOn) {
      engine::AudioSource* applied = handBrakeUpSource.Get();
      if (applied != nullptr && handBrakeUpClip && !applied->IsPlaying()) {
        // The handbrake is pulled as the car is set up; that first sound stays silent.
        PlayOnce(applied, handBrakeUpVolume == 1.0f ? 0.0f : 1.0f);
        // The value serves as a mark that the first pull is done: later pulls fail the == 1.0f
        // test and play at 1.0, not at 0.9. A volume configured to anything but 1 makes even the
        // first pull audible.
        handBrakeUpVolume = 0.9f;
      }
    } else if (handBrakeDownClip) {
      PlayOnce(handBrakeDownSource.Get(), handBrakeDownVolume);
    }
  }
  Set({kHandbrakeSign}, handbrakeLightsOn);
  if (FollowInput(in.fogLightsInput, fogLightsOn))
    Set({kFogSign, kFog0, kFog0 + 1, kFog0 + 2, kFog3}, fogLightsOn);
  Set({kEnginePower0, kEnginePower1}, drivetrain->engine_inout.enginePowerOn != 0);
  if (FollowInput(in.beltSafeInput, belt_safety)) {
    if (belt_safety) {
      if (safetyBeltOnClip) PlayOnce(safetyBeltOnSource.Get(), safetyBeltOnVolume);
    } else if (safetyBeltOffClip) {
      PlayOnce(safetyBeltOffSource.Get(), safetyBeltOffVolume);
    }
  }
  // Set at every update rather than on change, so the tell-tale comes back after OnDisabled has
  // cleared the flags.
  Set({kBeltSign}, !belt_safety);
  if (FollowInput(in.outlineLightInput, outlineLightOn)) Set({kClearanceSign}, outlineLightOn);
}

void LightsController1::RenderLights() {
  for (std::size_t i = 0; i < lights_states.size(); ++i) {
    LightsState& state = lights_states[i];
    engine::MeshRenderer* renderer = state.renderer.Get();
    if (renderer == nullptr) continue;
    const int index = static_cast<int>(i);
    float brightness = 1.0f;
    // The range covers entries 19 to 22, the left and right lamps; their two tell-tales are tested
    // separately.
    const bool indicator = index == kLeftSign || index == kRightSign || (index >= kLeft0 && index <= kRight1);
    if (indicator && state.isOn) brightness = turn_sign_intensity;
    if (index == kBeltSign && state.isOn) brightness = safty_sign_intensity;
    // Brightness travels in the z of the lit window. An indicator at turn_sign_intensity 0.5 gets
    // z = 0.5, other lit lamps get 1, and whatever z was configured is overwritten.
    state.uvOn.z = brightness;
    // One block serves all renderers, so both properties are written for each entry; otherwise the
    // previous lamp's values would carry over.
    property_block.SetVector(kUVSec, state.isOn ? state.uvOn : state.uvOff);
    property_block.SetColor(kColor, state.color);
    renderer->SetPropertyBlock(property_block);
  }
}
