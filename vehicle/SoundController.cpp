/*
 * Turns the state of the drivetrain and the driver's controls into the volume, pitch and playback
 * of the car's audio sources. Start looks up the drivetrain and creates the sources as child
 * objects; disabling the component destroys them and enabling it again rebuilds them. Update
 * handles what follows the controls, such as horn, wiper and starter, while FixedUpdate follows
 * the physics state for engine layers, gearbox, wind and wheels. The collision callbacks share the
 * scrape source with UpdateWheels, and rimScraping decides between them. Every source is
 * registered in cached_audios, through which muting and destruction reach it.
 */
#include "vehicle/SoundController.h"

#include <cmath>

#include "platform/core/CloneMap.h"
#include "platform/core/LayerMask.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "vehicle/CarController.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/Wheel.h"

// Shared by all controllers. Update uses it to mute the two engine layers only, so horn, wheels
// and crashes stay audible when it is false.
bool SoundController::enable_sound = true;

namespace {

using engine::Mathf;

void SetVolume(const engine::Ref<engine::AudioSource>& source, float volume) {
  if (source) source->SetVolume(volume);
}

void StopSource(const engine::Ref<engine::AudioSource>& source) {
  if (source && source->IsPlaying()) source->Stop();
}

}  // namespace

// Copies the clips and their settings but not the runtime state. Members left out here, such as
// cached_audios and skidSource, begin empty, so a clone builds its own sources in Start. Sharing
// them would let one car's DestroySources remove the sounds of the other. A new clip or volume
// field has to be added to this list, or clones get its default.
SoundController::SoundController(const SoundController& other)
    : engine::Behaviour(other),
      engineThrottle(other.engineThrottle),
      engineThrottleVolume(other.engineThrottleVolume),
      engineThrottlePitchFactor(other.engineThrottlePitchFactor),
      engineNoThrottle(other.engineNoThrottle),
      engineNoThrottleVolume(other.engineNoThrottleVolume),
      engineNoThrottlePitchFactor(other.engineNoThrottlePitchFactor),
      startEngine(other.startEngine),
      startEngineVolume(other.startEngineVolume),
      startEnginePitch(other.startEnginePitch),
      enginePosition(other.enginePosition),
      transmission(other.transmission),
      transmissionVolume(other.transmissionVolume),
      transmissionVolumeReverse(other.transmissionVolumeReverse),
      transmissionSourcePitch(other.transmissionSourcePitch),
      brakeNoise(other.brakeNoise),
      brakeNoiseVolume(other.brakeNoiseVolume),
      skid(other.skid),
      skidVolume(other.skidVolume),
      skidPitchFactor(other.skidPitchFactor),
      crashHiSpeed(other.crashHiSpeed),
      crashHighVolume(other.crashHighVolume),
      crashLowSpeed(other.crashLowSpeed),
      crashLowVolume(other.crashLowVolume),
      scrapeNoise(other.scrapeNoise),
      scrapeNoiseVolume(other.scrapeNoiseVolume),
      ABSTrigger(other.ABSTrigger),
      ABSTriggerVolume(other.ABSTriggerVolume),
      shiftTrigger(other.shiftTrigger),
      shiftTriggerVolume(other.shiftTriggerVolume),
      wind(other.wind),
      windVolume(other.windVolume),
      rollingNoiseGrass(other.rollingNoiseGrass),
      rollingNoiseSand(other.rollingNoiseSand),
      rollingNoiseOffroad(other.rollingNoiseOffroad),
      stallCar(other.stallCar),
      stallVolume(other.stallVolume),
      hornClip(other.hornClip),
      hornVolume(other.hornVolume),
      wiperClip(other.wiperClip),
      wiperVolume(other.wiperVolume),
      cautionClip(other.cautionClip),
      cautionVolume(other.cautionVolume),
      stopCar(other.stopCar),
      stopVolume(other.stopVolume) {}

// After the copy, enginePosition still refers to the transform in the original car; the map
// replaces it with the clone's counterpart.
void SoundController::RemapReferences(const engine::CloneMap& map) {
  map.Remap(enginePosition);
}

// ---- sources --------------------------------------------------------------------------

engine::AudioSource* SoundController::MakeSource(const Clip& clip, const engine::Vector3& local_position,
                                                 bool loop, bool play) {
  // Each source gets a child object of its own, which gives it its own position and lets
  // DestroySources remove it by destroying that object.
  engine::SceneObject& holder = engine::SceneObject::Create("audio", GetTransform());
  holder.GetTransform().SetLocalPositionAndRotation(local_position, engine::Quaternion::kIdentity);
  auto& source = holder.AddComponent<engine::AudioSource>();
  source.SetPlayOnAwake(false);
  source.SetClip(clip);
  source.SetLoop(loop);
  source.SetSpatialBlend(1.0f);
  // Sources rebuilt by OnEnable while the car is muted must come up muted too, since SetMute
  // reaches sources only when the value changes.
  source.SetMute(mute_state);
  // A looped source starts silent, and the update methods raise it as the car's state demands. The
  // starter also loops but is given its fixed volume by CreateSources right after this call.
  if (loop) source.SetVolume(0.0f);
  if (play && clip) source.Play();
  cached_audios.emplace_back(&source);
  return &source;
}

void SoundController::CreateSources() {
  // The local position is used unchanged under this object's transform, so it matches the engine
  // when enginePosition is a direct child. Without one, the sources sit at the origin.
  const engine::Vector3 engine_at = enginePosition ? enginePosition->LocalPosition() : engine::Vector3::kZero;
  const engine::Vector3 zero = engine::Vector3::kZero;
  // The engine layers loop from the start: their volume (0 at rest) carries the sound.
  engineThrottleSource = MakeSource(engineThrottle, engine_at, true, true);
  engineNoThrottleSource = MakeSource(engineNoThrottle, engine_at, true, true);
  startEngineSource = MakeSource(startEngine, engine_at, true, false);
  startEngineSource->SetVolume(startEngineVolume);
  startEngineSource->SetPitch(startEnginePitch);
  stallCarSource = MakeSource(stallCar, engine_at, false, true);
  stallCarSource->SetMute(true);
  hornSource = MakeSource(hornClip, engine_at, false, false);
  wiperSource = MakeSource(wiperClip, engine_at, false, false);
  stopCarSource = MakeSource(stopCar, engine_at, false, false);
  transmissionSource = MakeSource(transmission, zero, true, true);
  brakeNoiseSource = MakeSource(brakeNoise, zero, true, true);
  // Without a drivetrain the list is empty, and no skid or rolling sources are made.
  const auto wheels = drivetrain ? drivetrain->allWheels : std::vector<engine::Ref<Wheel>>();
  skidSource.clear();
  // An empty wheel reference still gets a source, so that index k means the same wheel in
  // allWheels, skidSource and rollingNoiseSource. UpdateWheels relies on this.
  for (const auto& wheel : wheels) {
    const engine::Vector3 at = wheel ? wheel->GetTransform().LocalPosition() : zero;
    skidSource.emplace_back(MakeSource(skid, at, true, true));
  }
  crashHiSpeedSource = MakeSource(crashHiSpeed, zero, false, false);
  crashLowSpeedSource = MakeSource(crashLowSpeed, zero, false, false);
  scrapeNoiseSource = MakeSource(scrapeNoise, zero, false, false);
  ABSTriggerSource = MakeSource(ABSTrigger, zero, false, false);
  ABSTriggerSource->SetVolume(ABSTriggerVolume);
  shiftTriggerSource = MakeSource(shiftTrigger, zero, false, false);
  shiftTriggerSource->SetVolume(shiftTriggerVolume);
  windSource = MakeSource(wind, zero, true, true);
  // The grass clip is only a starting value and nothing plays yet: UpdateWheels picks the clip for
  // the surface and starts it.
  rollingNoiseSource.clear();
  for (std::size_t i = 0; i < wheels.size(); ++i)
    rollingNoiseSource.emplace_back(MakeSource(rollingNoiseGrass, zero, true, false));
}

void SoundController::DestroySources() {
  for (const auto& source : cached_audios) {
    if (source) engine::Object::Destroy(source->Owner());
  }
  // An empty cached_audios is the sign by which Start and OnEnable know that sources must be
  // created. Without this clear, enabling the component again would leave the car silent.
  cached_audios.clear();
  skidSource.clear();
  rollingNoiseSource.clear();
}

void SoundController::Start() {
  drivetrain = GetComponent<Drivetrain>();
  // A controller assigned before Start is kept; the drivetrain's own is only the fallback.
  if (!carController && drivetrain) carController = drivetrain->carController;
  started = true;
  if (cached_audios.empty()) CreateSources();
  lights_controller = ComponentLink<CarLamps>();
  // Depth-first search from this object down, ending at the first lamps found. A lambda cannot
  // name itself, so it receives itself as the argument self.
  const auto find = [this](const auto& self, const engine::SceneObject& object) -> void {
    if (lights_controller) return;
    lights_controller = ComponentLink<CarLamps>::FindOn(object);
    for (engine::Transform* child : object.GetTransform().Children()) self(self, child->Owner());
  };
  find(find, Owner());
}

void SoundController::OnEnable() {
  // Before Start the drivetrain is not known yet and no wheel sources could be made, so the first
  // creation is left to Start.
  if (started && cached_audios.empty()) CreateSources();
}

void SoundController::OnDisable() {
  if (started) DestroySources();
}

void SoundController::SetMute(bool value) {
  // Passed on only when the value changes, so repeated calls leave the sources and the lamps
  // alone.
  if (value != mute_state) {
    for (const auto& source : cached_audios) {
      if (source) source->SetMute(value);
    }
    if (auto* lamps = lights_controller.Get()) lamps->SetMuteAudios(value);
  }
  mute_state = value;
}

// Mean of the signed wheel speeds, so opposite directions cancel out. The divisor is the number of
// slots: with four slots and one empty, the sum of three speeds is still divided by 4.
float SoundController::AverageWheelVelo() const {
  if (!drivetrain || drivetrain->allWheels.empty()) return 0.0f;
  float sum = 0.0f;
  for (const auto& wheel : drivetrain->allWheels) {
    if (wheel) sum += wheel->wheel_inout.wheelTireVelo;
  }
  return sum / static_cast<float>(drivetrain->allWheels.size());
}

// ---- each frame -----------------------------------------------------------------------

void SoundController::Update() {
  // Returning here also protects the mute itself: the next lines set the mute of the engine layers
  // from enable_sound and would switch them back on.
  if (mute_state) return;
  const bool muted_engine = !enable_sound;
  if (engineThrottleSource) engineThrottleSource->SetMute(muted_engine);
  if (engineNoThrottleSource) engineNoThrottleSource->SetMute(muted_engine);
  const CarController* holder = carController.Get();
  if (holder != nullptr && drivetrain) {
    if (drivetrain->engine_inout.absTriggered != 0 && ABSTriggerSource && ABSTrigger) {
      ABSTriggerSource->PlayOneShot(ABSTrigger);
    }
    // Brake times speed reaches full level at 10. Half brake at an average of 10 gives 0.5 * 10 *
    // 0.1 = 0.5, which is then scaled by brakeNoiseVolume.
    SetVolume(brakeNoiseSource,
              Mathf::Clamp01(holder->brake * std::fabs(AverageWheelVelo()) * 0.1f) * brakeNoiseVolume);
    // The clip does not loop; it is started again whenever it has ended and the wiper is still on.
    // Switching the wiper off therefore lets the current stroke play out.
    if (holder->wiper_level != 0 && wiperClip && wiperSource && !wiperSource->IsPlaying()) {
      wiperSource->SetVolume(wiperVolume);
      wiperSource->Play();
    }
    UpdateHorn(*holder);
    UpdateEngineKey(*holder);
  }
  if (!drivetrain) return;
  const bool running = drivetrain->EngineRunning();
  if (running) {
    // Ends the starter loop as soon as the engine runs, even if the key is still held.
    StopSource(startEngineSource);
  } else if (last_power_on) {
    // Reached only in the one frame where the engine goes from running to not running, because
    // last_power_on is updated below. The stall clip is thus started once per stop.
    if (engineThrottleSource) {
      engineThrottleSource->SetClip(engineThrottle);
      engineThrottleSource->SetVolume(0.0f);
    }
    StopSource(startEngineSource);
    if (stopCarSource) {
      stopCarSource->SetClip(stallCar);
      if (stallCar) stopCarSource->Play();
    }
  }
  // Must come after the comparison above, which needs the value from the previous frame.
  last_power_on = running;
}

void SoundController::UpdateHorn(const CarController& holder) {
  engine::AudioSource* source = hornSource.Get();
  if (source == nullptr) return;
  if (!holder.horn) {
    if (source->IsPlaying()) source->Stop();
    return;
  }
  // With a clip of 2 s, playback past 1.7 s jumps back to 0.1 s, so neither the start nor the end
  // of the clip is heard while the horn is held.
  if (source->IsPlaying()) {
    // Hold the middle of the clip while the horn is pressed.
    if (source->Clip() && source->GetTime() > source->Clip()->Length() - 0.3f) source->SetTime(0.1f);
    return;
  }
  if (!hornClip) return;
  // Looping covers a frame longer than the 0.3 s margin, in which the clip could otherwise run out
  // before the jump back.
  source->SetLoop(true);
  source->SetVolume(hornVolume);
  source->Play();
  source->SetTime(0.1f);
}

void SoundController::UpdateEngineKey(const CarController& holder) {
  if (!holder.startEngineInput) {
    // The stall clip plays out: a stall happens with the key released, and stopping it here
    // every frame would cut it after a single frame.
    StopSource(startEngineSource);
    return;
  }
  // The engine counts as cranking below its minimum speed: with minRPM 800, a speed of 250 allows
  // the starter sound and 800 does not. This governs only the start of the loop; a loop already
  // playing ends on key release or when the engine runs.
  const bool cranking = drivetrain->engine_param.minRPM > drivetrain->engine_inout.rpm;
  if (cranking && !drivetrain->EngineRunning() && startEngineSource && !startEngineSource->IsPlaying() &&
      !holder.powerStoping() && startEngine) {
    startEngineSource->Play();
  }
}

// ---- each physics step ----------------------------------------------------------------

void SoundController::FixedUpdate() {
  if (mute_state || !drivetrain) return;
  driving::EngineInout& state = drivetrain->engine_inout;
  if (state.shiftTriggered != 0) {
    if (shiftTriggerSource && shiftTrigger) shiftTriggerSource->PlayOneShot(shiftTrigger);
    // Clearing the flag makes one gear change sound once, although this method runs on every
    // physics step. soundPlayed is set even when there is no clip to play.
    state.shiftTriggered = 0;
    state.soundPlayed = 1;
  }
  UpdateEngineLayers();
  UpdateGearbox();
  // With windVolume 1, a speed of 50 gives 50 * 0.006 = 0.3.
  SetVolume(windSource, Mathf::Clamp01(std::fabs(state.velo) * windVolume * 0.006f));
  UpdateWheels();
}

void SoundController::UpdateEngineLayers() {
  const driving::EngineInout& state = drivetrain->engine_inout;
  const float max_rpm = drivetrain->engine_param.maxRPM;
  // Runs from 0 at rest to 2 at maxRPM. A maxRPM of zero or less gives 0, which silences both
  // layers instead of dividing by zero.
  const float a = max_rpm > 0.0f ? state.rpm * 2.0f / max_rpm : 0.0f;
  const float t = state.throttleInput;
  if (engine::AudioSource* layer = engineNoThrottleSource.Get()) {
    // The two layers cross over with the throttle. At half of maxRPM, a is 1; with t = 0.25 and
    // both volume factors 1, this layer gets 0.75 and the throttle layer 0.5 + 0.25 = 0.75.
    layer->SetVolume(Mathf::Clamp01(a * (1.0f - t) * engineNoThrottleVolume));
    layer->SetPitch(0.5f + a * engineNoThrottlePitchFactor);
  }
  if (engine::AudioSource* layer = engineThrottleSource.Get()) {
    // The first term does not depend on the throttle, so this layer keeps a third of its
    // full-throttle level, before clamping, when the pedal is released.
    layer->SetVolume(Mathf::Clamp01(a * engineThrottleVolume * 0.5f + a * t * engineThrottleVolume));
    layer->SetPitch(0.5f + a * engineThrottlePitchFactor);
  }
}

void SoundController::UpdateGearbox() {
  engine::AudioSource* source = transmissionSource.Get();
  if (source == nullptr) return;
  const driving::EngineInout& state = drivetrain->engine_inout;
  const float r = std::fabs(state.ratio / drivetrain->maxGearRatio);
  // The volume below is divided by r, so neutral must leave here. A maxGearRatio of zero makes r
  // infinite or not a number, which isfinite catches.
  if (state.clutchPos == 0.0f || state.ratio == 0.0f || !std::isfinite(r) || r == 0.0f) {
    source->SetVolume(0.0f);
    return;
  }
  // A negative ratio means reverse, which has a volume setting of its own.
  const float v = state.ratio < 0.0f ? transmissionVolumeReverse : transmissionVolume;
  const float t = state.throttleInput;
  // Releasing the throttle takes away a quarter, and a smaller ratio gets louder. With v = 0.2 and
  // r = 0.5, full throttle gives 0.2 / 0.5 = 0.4 and no throttle gives 0.15 / 0.5 = 0.3.
  source->SetVolume(Mathf::Clamp01((v - 0.25f * v * (1.0f - t)) / r));
  source->SetPitch(r * std::fabs(state.differentialSpeed * 0.01f) * transmissionSourcePitch);
}

void SoundController::UpdateWheels() {
  // Cleared on each step and set again by a wheel whose rim scrapes. OnCollisionExit reads the
  // result to learn whether the scrape source is still in use.
  rimScraping = false;
  const auto& wheels = drivetrain->allWheels;
  for (std::size_t k = 0; k < wheels.size(); ++k) {
    const Wheel* wheel = wheels[k].Get();
    if (wheel == nullptr) continue;
    const driving::WheelInout& slot = wheel->wheel_inout;
    if (slot.rimScraping != 0) {
      rimScraping = true;
      // One source serves all wheels, so when several rims scrape, the last one in the list sets
      // the volume.
      if (engine::AudioSource* scrape = scrapeNoiseSource.Get()) {
        scrape->SetLoop(true);
        scrape->SetVolume(
            Mathf::Clamp01(std::fabs(slot.slipVelo) * 0.035f + std::fabs(slot.angularVelocity) * 0.01f) *
            scrapeNoiseVolume);
        if (!scrape->IsPlaying() && scrapeNoise) scrape->Play();
      }
    }
    // The source lists are as long as allWheels was when they were created; the bounds checks
    // cover a wheel list that has grown since.
    engine::AudioSource* skid_source = k < skidSource.size() ? skidSource[k].Get() : nullptr;
    engine::AudioSource* rolling = k < rollingNoiseSource.size() ? rollingNoiseSource[k].Get() : nullptr;
    if (skid_source != nullptr) {
      skid_source->SetPitch(skidPitchFactor);
      // Worked out for every surface first; the branches below silence it again except on track. A
      // slip of 40 gives 0.35 if skidVolume allows it, and a slip below about 1.14 falls under the
      // 0.01 threshold and is silent.
      const float volume = Mathf::Clamp(std::fabs(slot.slipVelo) * 0.00875f, 0.0f, skidVolume);
      skid_source->SetVolume(volume <= 0.01f ? 0.0f : volume);
    }
    const auto surface = static_cast<SurfaceType>(slot.surfaceType);
    if (surface == SurfaceType::track) {
      if (rolling != nullptr) rolling->SetVolume(0.0f);
    } else if (surface == SurfaceType::oil) {
      if (rolling != nullptr) {
        // Removing the clip makes the comparison in the last branch fail after the oil, so the
        // clip for the next loose surface is set anew.
        rolling->SetClip(nullptr);
        rolling->SetVolume(0.0f);
      }
      if (skid_source != nullptr) skid_source->SetVolume(0.0f);
    } else {
      if (rolling != nullptr) {
        // Any surface that is not track, oil, grass or sand gets the off-road clip.
        const Clip& clip = surface == SurfaceType::grass  ? rollingNoiseGrass
                           : surface == SurfaceType::sand ? rollingNoiseSand
                                                          : rollingNoiseOffroad;
        if (rolling->Clip() != clip) rolling->SetClip(clip);
        const float volume =
            Mathf::Clamp01(std::fabs(slot.slipVelo) * 0.035f + std::fabs(slot.angularVelocity) * 0.01f);
        // A wheel in the air keeps its source playing at zero volume, so the sound is back on
        // landing without a restart. On the ground, a slip of 4 and an angular velocity of 30 give
        // 0.14 + 0.3 = 0.44.
        const bool silent = volume <= 0.01f || slot.hitOnGround == 0;
        rolling->SetVolume(silent ? 0.0f : volume);
        if (!rolling->IsPlaying() && clip) rolling->Play();
      }
      if (skid_source != nullptr) skid_source->SetVolume(0.0f);
    }
  }
  // Only once no rim scrapes: a wheel without contact must not end another rim's loop.
  if (!rimScraping && scrapeNoiseSource) scrapeNoiseSource->SetLoop(false);
}

// ---- collisions -----------------------------------------------------------------------

float SoundController::SetScrapeNoiseVolume(const engine::Collision& collision, float factor) const {
  // Only computes the volume from speed and direction; the callers set it on the source.
  const engine::Vector3 relative = collision.relative_velocity;
  // The share of the motion along the surface: 0 when the car hits straight along the normal, 1
  // when it slides at right angles to it. Without contacts it is 0, so the result is silent.
  const float across =
      collision.contacts.empty()
          ? 0.0f
          : 1.0f - std::fabs(engine::Vector3::Dot(collision.contacts.front().normal, relative.Normalized()));
  // factor is the speed that counts as full. At speed 5, factor 10 and 60 degrees from the normal,
  // the result is 0.5 * 0.5 = 0.25 times scrapeNoiseVolume.
  const float scaled = factor != 0.0f ? relative.Magnitude() / factor : 0.0f;
  return Mathf::Clamp01(scaled * across * scrapeNoiseVolume);
}

void SoundController::OnCollisionEnter(const engine::Collision& collision) {
  // The empty check is needed because the first contact is read without further tests below.
  if (mute_state || !scrapeNoiseSource || collision.contacts.empty()) return;
  const engine::Collider* own = collision.contacts.front().this_collider;
  // Touches by a wheel's collider make no crash sound. Only the first contact decides this.
  if (own != nullptr && own->Owner().Layer() == engine::LayerMask::NameToLayer("Wheel")) return;
  const engine::Vector3 relative = collision.relative_velocity;
  const float f = Mathf::Clamp01(relative.Magnitude() * 0.1f);
  const float g = Mathf::Clamp01(
      std::fabs(engine::Vector3::Dot(collision.contacts.front().normal, relative.Normalized())) + 0.3f);
  // Speed counts fully from 10 upwards, and direction adds 0.3 so that a glancing hit is still
  // heard. At speed 10, a head-on hit gives 1 and a purely sliding one 0.3; only values above 0.9
  // play the high-speed clip, with the low-speed clip on top of it.
  volumeFactor = f * g;
  if (volumeFactor > 0.9f && crashHiSpeedSource && !crashHiSpeedSource->IsPlaying() && crashHiSpeed) {
    crashHiSpeedSource->SetVolume(Mathf::Clamp01(volumeFactor * crashHighVolume));
    crashHiSpeedSource->Play();
  }
  if (crashLowSpeedSource && !crashLowSpeedSource->IsPlaying() && crashLowSpeed) {
    crashLowSpeedSource->SetVolume(Mathf::Clamp01(volumeFactor * crashLowVolume));
    crashLowSpeedSource->Play();
  }
  if (!scrapeNoiseSource->IsPlaying() && scrapeNoise) {
    scrapeNoiseSource->SetVolume(SetScrapeNoiseVolume(collision, 1.0f));
    scrapeNoiseSource->Play();
  }
}

void SoundController::OnCollisionStay(const engine::Collision& collision) {
  if (mute_state || !scrapeNoiseSource) return;
  // Divides by 10 where the first touch divides by 1, so a lasting scrape needs ten times the
  // speed to be as loud as the initial one.
  scrapeNoiseSource->SetVolume(SetScrapeNoiseVolume(collision, 10.0f));
  // UpdateWheels switches the loop off on every step without a scraping rim, so it has to be set
  // again for as long as the contact lasts.
  scrapeNoiseSource->SetLoop(true);
  if (!scrapeNoiseSource->IsPlaying() && scrapeNoise) scrapeNoiseSource->Play();
}

void SoundController::OnCollisionExit(const engine::Collision& collision) {
  (void)collision;
  // While a rim scrapes, UpdateWheels is using this source, and the end of a body contact must not
  // silence it.
  if (mute_state || !scrapeNoiseSource || rimScraping) return;
  scrapeNoiseSource->SetVolume(0.0f);
  // The source is not stopped: the clip runs out unheard, and a new contact before its end only
  // has to raise the volume.
  scrapeNoiseSource->SetLoop(false);
}
