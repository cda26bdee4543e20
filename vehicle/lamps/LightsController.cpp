/*
 * Holds the part of a car's lamp control that its variants share: scheduling, sounds, headlamp
 * light sources and the input-to-state steps. Awake finds the drivetrain and car controller, and
 * OnEnable schedules RunUpdate according to who drives the car. RunUpdate calls the virtual
 * UpdateLights, where a variant can run the shared steps before the base handles the belt warning.
 * The sounds exist once the player's controls have been seen, and cached_audios lists them for
 * muting and destruction. OnDisable cancels the repeating calls, so enabling has to schedule them
 * anew.
 */
#include "vehicle/lamps/LightsController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Light.h"
#include "vehicle/CarController.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/VehicleEnums.h"

namespace {

// The names are the keys by which CancelInvoke finds the repeating calls, so starting and
// cancelling must use the same constant.
constexpr const char* kRunUpdate = "RunUpdate";
constexpr const char* kWaitingAxis = "OnWaitingAxis";

void SetLight(const engine::Ref<engine::Light>& light, bool on) {
  if (engine::Light* live = light.Get()) live->SetEnabled(on);
}

}  // namespace

// Sources, waiting and pulses belong to the original's run; the copy keeps settings and
// lamp states and finds its own car parts when it wakes.
LightsController::LightsController(const LightsController& other)
    : engine::Behaviour(other),
      CarLamps(other),
      LampStates(other),
      farLightLeft(other.farLightLeft),
      farLightRight(other.farLightRight),
      nearLightLeft(other.nearLightLeft),
      nearLightRight(other.nearLightRight),
      startCar(other.startCar),
      flashHz(other.flashHz),
      engineThreshold(other.engineThreshold),
      enginePosition(other.enginePosition),
      turnLightsClip(other.turnLightsClip),
      turnVolume(other.turnVolume),
      safetyBeltOnClip(other.safetyBeltOnClip),
      safetyBeltOnVolume(other.safetyBeltOnVolume),
      safetyBeltOffClip(other.safetyBeltOffClip),
      safetyBeltOffVolume(other.safetyBeltOffVolume),
      safeCautionClip(other.safeCautionClip),
      safeCautionVolume(other.safeCautionVolume),
      handBrakeUpClip(other.handBrakeUpClip),
      handBrakeUpVolume(other.handBrakeUpVolume),
      handBrakeDownClip(other.handBrakeDownClip),
      handBrakeDownVolume(other.handBrakeDownVolume) {}

LightsController::~LightsController() = default;

// The copy constructor takes over references that still point at the original's lights and engine
// position; this redirects them to the copy's. The drivetrain and car controller are left out
// because Awake looks them up.
void LightsController::RemapReferences(const engine::CloneMap& map) {
  map.Remap(farLightLeft);
  map.Remap(farLightRight);
  map.Remap(nearLightLeft);
  map.Remap(nearLightRight);
  map.Remap(enginePosition);
}

// ---- lifecycle ------------------------------------------------------------------------

void LightsController::Awake() {
  drivetrain = GetComponentInParent<Drivetrain>(true);
  carController = GetComponentInParent<CarController>(true);
  OnAwaked();
  ResetLights();
}

void LightsController::OnEnable() {
  turn_sign_intensity = 1.0f;
  safty_sign_intensity = 1.0f;
  // Without a drivetrain nothing is scheduled, which is why ScheduleUpdates may dereference it
  // unchecked.
  if (!drivetrain) return;
  ScheduleUpdates();
}

float LightsController::MeasuredFrameTime() {
  const float frame = engine::Time::DeltaTime();
  // Enabled before the first frame there is no frame time yet; a zero period would run the
  // repeating call once and never again.
  if (frame > 0.0f) return frame;
  return 1.0f / static_cast<float>(engine::Time::TargetFrameRate());
}

void LightsController::ScheduleUpdates() {
  // The period is fixed from this one measurement: at 0.02 s per frame, updates come every 0.08 s,
  // even if the frame rate changes later.
  const float frame = MeasuredFrameTime();
  const Controller mode = drivetrain->controller;
  if (mode == Controller::external) {
    // The flag prevents a second waiting call from being queued while one is already running.
    if (!waiting_axis) {
      waiting_axis = true;
      InvokeRepeating(kWaitingAxis, 0.0f, frame, [this] { OnWaitingAxis(); });
    }
    return;
  }
  if (mode == Controller::axis) {
    // Sources can outlive a reschedule, because NotifyAxisReset does not destroy them; the empty
    // check avoids a second set.
    if (cached_audios.empty()) CreateAudios();
    // The player's car is updated at once, as the repeating call makes its first run only after
    // kFirstUpdateDelay.
    RunUpdate();
  }
  InvokeRepeating(kRunUpdate, kFirstUpdateDelay, kFramesPerUpdate * frame, [this] { RunUpdate(); });
}

void LightsController::OnWaitingAxis() {
  // Polls until the player's controls take over. Any other mode, not just external, keeps it
  // waiting.
  if (!drivetrain || drivetrain->controller != Controller::axis) return;
  waiting_axis = false;
  CancelInvoke(kWaitingAxis);
  if (cached_audios.empty()) CreateAudios();
  InvokeRepeating(kRunUpdate, 0.0f, kFramesPerUpdate * MeasuredFrameTime(), [this] { RunUpdate(); });
}

void LightsController::OnDisable() {
  // The sources go before OnDisabled runs, so overrides of that hook must reach them through their
  // references and cope with empty ones.
  if (drivetrain && !cached_audios.empty()) DestroyAudios();
  waiting_axis = false;
  CancelInvoke(kWaitingAxis);
  CancelInvoke(kRunUpdate);
  OnDisabled();
}

void LightsController::OnApplicationQuit() {
  OnDisabled();
}

// Call this after the drivetrain's controller has changed. It cancels both repeating calls and
// clears waiting_axis before scheduling again; with the flag left set, a car under external
// control would never restart its waiting call.
void LightsController::NotifyAxisReset() {
  CancelInvoke(kRunUpdate);
  CancelInvoke(kWaitingAxis);
  waiting_axis = false;
  OnEnable();
}

void LightsController::RunUpdate() {
  UpdateLights(drivetrain && drivetrain->controller != Controller::axis);
}

// ---- audio ----------------------------------------------------------------------------

void LightsController::CreateAudios() {
  const engine::Vector3 here = engine::Vector3::kZero;
  turnLightsSource = CreateAudioSource(turnLightsClip, true, false, here);
  safetyBeltOnSource = CreateAudioSource(safetyBeltOnClip, false, false, here);
  safetyBeltOffSource = CreateAudioSource(safetyBeltOffClip, false, false, here);
  safeCautionSource = CreateAudioSource(safeCautionClip, true, false, here);
  handBrakeUpSource = CreateAudioSource(handBrakeUpClip, false, false, here);
  handBrakeDownSource =
      handBrakeDownClip ? CreateAudioSource(handBrakeDownClip, false, false, here) : nullptr;
}

engine::AudioSource* LightsController::CreateAudioSource(Clip clip, bool loop, bool playImmediately,
                                                         const engine::Vector3& local_position) {
  engine::SceneObject& object = engine::SceneObject::Create(kAudioObjectName, GetTransform());
  object.GetTransform().SetLocalPositionAndRotation(local_position, engine::Quaternion::kIdentity);
  auto& source = object.AddComponent<engine::AudioSource>();
  source.SetPlayOnAwake(false);
  source.SetClip(std::move(clip));
  source.SetSpatialBlend(1.0f);
  source.SetLoop(loop);
  // Looping sources start silent, so whoever plays one must set its volume first, as UpdatePulses
  // and UpdateLights do.
  if (loop) source.SetVolume(0.0f);
  if (playImmediately) source.Play();
  // Being in this list is what lets SetMuteAudios and DestroyAudios reach the source.
  cached_audios.emplace_back(&source);
  return &source;
}

void LightsController::DestroyAudios() {
  for (const auto& source : cached_audios) {
    // Destroys the whole child object made for the sound, not just its audio component.
    if (engine::AudioSource* live = source.Get()) engine::Object::Destroy(live->Owner());
  }
  cached_audios.clear();
}

void LightsController::SetMuteAudios(bool mute) {
  for (const auto& source : cached_audios) {
    if (engine::AudioSource* live = source.Get()) live->SetMute(mute);
  }
}

// A sound already playing is left to finish, so a quick second trigger neither restarts it nor
// changes its volume.
void LightsController::PlayOnce(engine::AudioSource* source, float volume) {
  if (source == nullptr || !source->Clip() || source->IsPlaying()) return;
  source->SetVolume(volume);
  source->Play();
}

void LightsController::StopSound(engine::AudioSource* source) {
  if (source != nullptr && source->IsPlaying()) source->Stop();
}

// ---- lights ---------------------------------------------------------------------------

void LightsController::ResetLights() {
  SetLight(farLightLeft, false);
  SetLight(farLightRight, false);
  SetLight(nearLightLeft, false);
  SetLight(nearLightRight, false);
}

// Carries over whether each headlamp source is lit, not the lamp states. Lamps of another kind are
// ignored, and a light missing on either side is skipped.
void LightsController::CopyStateFrom(CarLamps& previous) {
  const auto* other = dynamic_cast<const LightsController*>(&previous);
  if (other == nullptr) return;
  const auto copy = [](const engine::Ref<engine::Light>& from, const engine::Ref<engine::Light>& to) {
    if (from && to) to->SetEnabled(from->Enabled());
  };
  copy(other->farLightLeft, farLightLeft);
  copy(other->farLightRight, farLightRight);
  copy(other->nearLightLeft, nearLightLeft);
  copy(other->nearLightRight, nearLightRight);
}

bool LightsController::UnderPlayerControl() const {
  return drivetrain && drivetrain->controller == Controller::axis;
}

// Detects an edge: state is overwritten with input, and the result is true just for the update in
// which they differed. Callers hang one-time work such as sounds on that result.
bool LightsController::FollowInput(bool input, bool& state) const {
  if (input == state) return false;
  state = input;
  return true;
}

// With flashHz 2 the value is 0.5 at 0.25 s, 1 at 0.5 s and back to 0 at 1 s, so a full pulse
// takes one second of scene time.
float LightsController::Pulse() const {
  return engine::Mathf::PingPong(engine::Time::ScaledTime() * flashHz, 1.0f);
}

// Run this after the indicator states have been updated, since it reads them to choose between
// pulsing and steady brightness.
void LightsController::UpdatePulses() {
  if (doubleFlashLightsOn || turnLeftLightsOn || turnRightLightsOn) {
    turn_sign_intensity = Pulse();
    engine::AudioSource* ticking = turnLightsSource.Get();
    // Starting only when idle keeps the ticking from restarting at each update.
    if (ticking != nullptr && turnLightsClip && !ticking->IsPlaying()) {
      ticking->SetClip(turnLightsClip);
      ticking->SetLoop(true);
      ticking->SetVolume(turnVolume);
      ticking->Play();
    }
  } else {
    turn_sign_intensity = 1.0f;
    StopSound(turnLightsSource.Get());
  }
  safty_sign_intensity = belt_safety ? 1.0f : Pulse();
}

// The caution flash counts both as a high-beam request and as permission, so it lights the sources
// even while light_enable is false.
bool LightsController::UpdateHighBeamState() {
  const LightsInput& in = carController->lightsInput;
  const bool enable = in.light_enable || in.cautionLightInput;
  const bool changed = FollowInput(in.farLightsInput || in.cautionLightInput, farLightsOn);
  engine::Light* left = farLightLeft.Get();
  engine::Light* right = farLightRight.Get();
  if (left == nullptr || right == nullptr) return changed;
  if (changed) {
    if (enable) {
      left->SetEnabled(farLightsOn);
      right->SetEnabled(farLightsOn);
    }
  } else if (left->Enabled() != enable) {
    left->SetEnabled(enable && farLightsOn);
    right->SetEnabled(enable && farLightsOn);
  }
  return changed;
}

// One lit source is enough, and a missing one counts as off.
bool LightsController::LowBeamSourcesOn() const {
  const engine::Light* left = nearLightLeft.Get();
  const engine::Light* right = nearLightRight.Get();
  return (left != nullptr && left->Enabled()) || (right != nullptr && right->Enabled());
}

void LightsController::SetLowBeamSources(bool on) {
  SetLight(nearLightLeft, on);
  SetLight(nearLightRight, on);
}

// Unlike the high beam, the caution flash only grants permission here; nearLightsOn follows its
// own input alone.
bool LightsController::UpdateLowBeamState(bool& resynced) {
  resynced = false;
  const LightsInput& in = carController->lightsInput;
  const bool enable = in.light_enable || in.cautionLightInput;
  const bool changed = FollowInput(in.nearLightsInput, nearLightsOn);
  engine::Light* left = nearLightLeft.Get();
  if (left == nullptr || !nearLightRight) return changed;
  const bool wanted = nearLightsOn && enable;
  if (changed) {
    SetLowBeamSources(wanted);
  } else if (wanted != left->Enabled()) {
    SetLowBeamSources(wanted);
    resynced = true;
  }
  return changed;
}

void LightsController::UpdateLights(bool isAI) {
  if (isAI || !drivetrain) return;
  engine::AudioSource* warning = safeCautionSource.Get();
  // The source is missing until CreateAudios has run, so the warning cannot start before then.
  if (warning == nullptr) return;
  // belt_safety true means the belt is fastened; until then the warning loops, restarted here
  // whenever it is found idle.
  if (belt_safety) {
    StopSound(warning);
  } else if (!warning->IsPlaying()) {
    warning->SetVolume(safeCautionVolume);
    warning->SetLoop(true);
    warning->Play();
  }
}
