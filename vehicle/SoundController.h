#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "vehicle/CarLamps.h"
#include "vehicle/ComponentLink.h"

class CarController;
class Drivetrain;

/// The car's sounds: two engine layers blended by engine speed and throttle, gearbox whine,
/// starter and stall, brake, skid, rolling, scrape, crash, wind, horn, wiper, anti-lock and
/// shift sounds. Each sound plays on its own child source created while the component is
/// enabled. Muting silences every source and stops the updates.
class SoundController : public engine::Behaviour {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  SoundController() = default;
  /// Copies the settings; sources are made anew for the copy.
  SoundController(const SoundController& other);
  void RemapReferences(const engine::CloneMap& map) override;

  /// Global switch of the engine layers.
  static bool enable_sound;

  [[nodiscard]] bool mute() const { return mute_state; }
  /// Mutes or unmutes every created source and the lamp sounds; the same value again does
  /// nothing.
  void SetMute(bool value);
  /// Mean tyre surface speed over the bridge's wheels, m/s.
  [[nodiscard]] float AverageWheelVelo() const;
  /// Scrape volume of a touch: |relative velocity| / factor x (1 - |normal . direction|).
  [[nodiscard]] float SetScrapeNoiseVolume(const engine::Collision& collision, float factor) const;

  // Settings.
  Clip engineThrottle;
  float engineThrottleVolume = 0.35f;
  float engineThrottlePitchFactor = 1.0f;
  Clip engineNoThrottle;
  float engineNoThrottleVolume = 0.35f;
  float engineNoThrottlePitchFactor = 1.0f;
  Clip startEngine;
  float startEngineVolume = 1.0f;
  float startEnginePitch = 1.0f;
  engine::Ref<engine::Transform> enginePosition;
  Clip transmission;
  float transmissionVolume = 0.5f;
  float transmissionVolumeReverse = 0.5f;
  float transmissionSourcePitch = 1.0f;
  Clip brakeNoise;
  float brakeNoiseVolume = 0.2f;
  Clip skid;
  float skidVolume = 1.0f;
  float skidPitchFactor = 1.0f;
  Clip crashHiSpeed;
  float crashHighVolume = 0.75f;
  Clip crashLowSpeed;
  float crashLowVolume = 0.7f;
  Clip scrapeNoise;
  float scrapeNoiseVolume = 1.0f;
  Clip ABSTrigger;
  float ABSTriggerVolume = 0.2f;
  Clip shiftTrigger;
  float shiftTriggerVolume = 1.0f;
  Clip wind;
  float windVolume = 1.0f;
  Clip rollingNoiseGrass;
  Clip rollingNoiseSand;
  Clip rollingNoiseOffroad;
  Clip stallCar;
  float stallVolume = 1.0f;
  Clip hornClip;
  float hornVolume = 1.0f;
  Clip wiperClip;
  float wiperVolume = 1.0f;
  Clip cautionClip;
  float cautionVolume = 1.0f;
  Clip stopCar;
  float stopVolume = 1.0f;

  // State.
  bool mute_state = false;
  std::vector<engine::Ref<engine::AudioSource>> cached_audios;
  engine::Ref<engine::AudioSource> stopCarSource;
  engine::Ref<engine::AudioSource> hornSource;
  engine::Ref<engine::AudioSource> wiperSource;
  engine::Ref<engine::AudioSource> stallCarSource;
  engine::Ref<engine::AudioSource> engineThrottleSource;
  engine::Ref<engine::AudioSource> engineNoThrottleSource;
  engine::Ref<engine::AudioSource> startEngineSource;
  engine::Ref<engine::AudioSource> transmissionSource;
  engine::Ref<engine::AudioSource> brakeNoiseSource;
  std::vector<engine::Ref<engine::AudioSource>> skidSource;
  engine::Ref<engine::AudioSource> crashHiSpeedSource;
  engine::Ref<engine::AudioSource> crashLowSpeedSource;
  engine::Ref<engine::AudioSource> scrapeNoiseSource;
  engine::Ref<engine::AudioSource> ABSTriggerSource;
  engine::Ref<engine::AudioSource> shiftTriggerSource;
  engine::Ref<engine::AudioSource> windSource;
  std::vector<engine::Ref<engine::AudioSource>> rollingNoiseSource;
  /// The input holder driving the car (set by the bridge).
  engine::Ref<CarController> carController;
  engine::Ref<Drivetrain> drivetrain;
  bool rimScraping = false;
  ComponentLink<CarLamps> lights_controller;
  float volumeFactor = 0.0f;
  bool started = false;
  bool last_power_on = false;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

 private:
  void CreateSources();
  void DestroySources();
  engine::AudioSource* MakeSource(const Clip& clip, const engine::Vector3& local_position, bool loop,
                                  bool play);
  void UpdateHorn(const CarController& holder);
  void UpdateEngineKey(const CarController& holder);
  void UpdateEngineLayers();
  void UpdateGearbox();
  void UpdateWheels();
};
