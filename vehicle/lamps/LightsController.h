#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "vehicle/CarLamps.h"

namespace engine {
class AudioClip;
class AudioSource;
class Light;
class MeshRenderer;
class SceneObject;
}  // namespace engine

class CarController;
class Drivetrain;

/// Base of a car's lamp controller: turns the input holder's lamp inputs into lamp states
/// (the LampStates the car-state facade reports), switches the headlamps' light sources and
/// plays the indicator, seat-belt and handbrake sounds. Updates run from named repeating
/// calls every fourth frame; a car under external control waits until the player's
/// controls take it over. A car driven by anything but the player's controls gets no
/// sounds. The variants say how the states are shown on the car's lamp meshes.
class LightsController : public engine::Behaviour, public CarLamps, public LampStates {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  /// One lamp mesh of the first variant: shown lit (uvOn) or unlit (uvOff), in its colour.
  struct LightsState {
    engine::Ref<engine::MeshRenderer> renderer;
    bool isOn = false;
    engine::Color color = engine::Color::kWhite;
    engine::Vector4 uvOn;
    engine::Vector4 uvOff;
  };

  /// Name of each created audio source's object.
  static constexpr const char* kAudioObjectName = "audioLights";
  /// Updates run every this many frames.
  static constexpr int kFramesPerUpdate = 4;
  /// Seconds before the first repeating update of a car not under external control.
  static constexpr float kFirstUpdateDelay = 0.5f;

  LightsController() = default;
  LightsController(const LightsController& other);
  ~LightsController() override;

  // CarLamps.
  [[nodiscard]] LampStates& States() override { return *this; }
  void CopyStateFrom(CarLamps& previous) override;
  void NotifyAxisReset() override;
  void SetMuteAudios(bool mute) override;

  /// One update, as the repeating call runs it.
  void RunUpdate();
  /// Creates the six audio sources (the handbrake-released one only with its clip).
  void CreateAudios();
  /// A child "audioLights" at local_position with a fully spatial source of clip; a looping
  /// source starts at volume 0.
  engine::AudioSource* CreateAudioSource(Clip clip, bool loop, bool playImmediately,
                                         const engine::Vector3& local_position);
  /// Switches each headlamp light source off.
  void ResetLights();

  engine::Ref<engine::Light> farLightLeft;
  engine::Ref<engine::Light> farLightRight;
  engine::Ref<engine::Light> nearLightLeft;
  engine::Ref<engine::Light> nearLightRight;
  bool startCar = false;
  /// Rate factor of the indicator and belt-warning pulsing.
  float flashHz = 2.0f;
  float engineThreshold = 1.0f;
  engine::Ref<engine::SceneObject> enginePosition;
  Clip turnLightsClip;
  float turnVolume = 1.0f;
  Clip safetyBeltOnClip;
  float safetyBeltOnVolume = 1.0f;
  Clip safetyBeltOffClip;
  float safetyBeltOffVolume = 1.0f;
  Clip safeCautionClip;
  float safeCautionVolume = 1.0f;
  Clip handBrakeUpClip;
  float handBrakeUpVolume = 1.0f;
  Clip handBrakeDownClip;
  float handBrakeDownVolume = 1.0f;
  std::vector<engine::Ref<engine::AudioSource>> cached_audios;
  engine::Ref<engine::AudioSource> turnLightsSource;
  engine::Ref<engine::AudioSource> safetyBeltOnSource;
  engine::Ref<engine::AudioSource> safetyBeltOffSource;
  engine::Ref<engine::AudioSource> safeCautionSource;
  engine::Ref<engine::AudioSource> handBrakeUpSource;
  engine::Ref<engine::AudioSource> handBrakeDownSource;
  /// Brightness of the belt-warning tell-tale and of the indicator lamps.
  float safty_sign_intensity = 1.0f;
  float turn_sign_intensity = 1.0f;
  engine::Ref<Drivetrain> drivetrain;
  engine::Ref<CarController> carController;
  bool waiting_axis = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationQuit() override;
  void RemapReferences(const engine::CloneMap& map) override;

  virtual void OnAwaked() {}
  virtual void OnDisabled() {}
  /// The base plays the belt warning for the player's car; variants do the lamps first.
  virtual void UpdateLights(bool isAI);

  // Steps shared by the variants; each returns whether the state changed.
  [[nodiscard]] bool FollowInput(bool input, bool& state) const;
  /// The triangle pulse of the scene clock: 0 to 1 and back, one unit each.
  [[nodiscard]] float Pulse() const;
  /// Indicator and belt-warning pulses and the indicator ticking.
  void UpdatePulses();
  /// The high beam (caution flash included); true when the state changed.
  bool UpdateHighBeamState();
  /// The low beam; true when the state changed. resynced: the state stood but the light
  /// sources were put right.
  bool UpdateLowBeamState(bool& resynced);
  /// True while the left low-beam light source is on.
  [[nodiscard]] bool LowBeamSourcesOn() const;
  void SetLowBeamSources(bool on);
  /// Plays source once at volume when it exists, has a clip and is idle.
  static void PlayOnce(engine::AudioSource* source, float volume);
  static void StopSound(engine::AudioSource* source);
  [[nodiscard]] bool UnderPlayerControl() const;
  [[nodiscard]] bool HasDrivetrain() const { return static_cast<bool>(drivetrain); }

 private:
  void ScheduleUpdates();
  void OnWaitingAxis();
  void DestroyAudios();
  /// The frame time measured now; one frame at the target rate when none has passed yet.
  [[nodiscard]] static float MeasuredFrameTime();
};
