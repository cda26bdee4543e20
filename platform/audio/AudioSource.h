#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Behaviour.h"

namespace engine {

class AudioListener;
class AudioSystem;

/// Plays clips on its scene object. Headless, playback is a position that the AudioSystem
/// advances by real (unscaled) time each frame: time scale 0 does not stop sounds, the
/// listener's global pause does. Disabling the source or its object stops it.
class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  /// Copies the settings and the clip; the copy is not playing.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  [[nodiscard]] const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  /// Assigning another clip stops what is playing.
  void SetClip(std::shared_ptr<AudioClip> clip);
  [[nodiscard]] float Volume() const { return volume_; }
  /// Clamped to [0, 1].
  void SetVolume(float volume);
  [[nodiscard]] float Pitch() const { return pitch_; }
  /// Playback rate, clamped to [-3, 3]; negative plays backwards, 0 holds the position.
  void SetPitch(float pitch);
  [[nodiscard]] bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  /// 0 = 2D, 1 = fully 3D. Clamped to [0, 1].
  [[nodiscard]] float SpatialBlend() const { return spatial_blend_; }
  void SetSpatialBlend(float blend);
  /// A muted source plays on silently (position, IsPlaying and end detection unchanged).
  [[nodiscard]] bool Mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  /// Play the clip whenever the source becomes enabled and active. Default true.
  [[nodiscard]] bool PlayOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }
  /// Keep playing while the listener is paused. Default false.
  [[nodiscard]] bool IgnoreListenerPause() const { return ignore_listener_pause_; }
  void SetIgnoreListenerPause(bool ignore) { ignore_listener_pause_ = ignore; }

  /// Plays the clip from the start, or resumes it when paused. Nothing without a clip; a
  /// warning when the source is disabled or inactive.
  void Play();
  /// Like Play after `delay_s` seconds of real time; IsPlaying() is true during the delay.
  void PlayDelayed(float delay_s);
  /// Plays `clip` once on top of the current sound at volume x `volume_scale`, without changing
  /// Clip(). Stop() ends it too.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume_scale = 1.0f);
  /// Stops the clip and every one-shot; the position returns to 0.
  void Stop();
  /// Holds the position; IsPlaying() is false until UnPause() or Play().
  void Pause();
  void UnPause();
  /// True while the clip plays (also during a PlayDelayed delay and while the listener is
  /// globally paused) or a one-shot sounds; false when stopped, ended or paused.
  [[nodiscard]] bool IsPlaying() const;
  /// Position in the clip in seconds.
  [[nodiscard]] float GetTime() const { return static_cast<float>(position_s_); }
  /// Seeks; clamped to the clip's length.
  void SetTime(float seconds);

  /// Moves playback on by `seconds` of real time (called by the AudioSystem).
  void Advance(double seconds);
  /// Appends what this source sounds now (its clip, its one-shots) for the mixer; nothing
  /// while paused or muted. `volume` is the listener's master volume; with a listener, the
  /// spatial blend fades in distance attenuation (full within 1 m, then 1 / distance) and
  /// left/right panning from the listener's right axis.
  void CollectVoices(std::vector<AudioVoice>& out, float volume, const AudioListener* listener) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    double position_s = 0;
    float volume_scale = 1.0f;
  };

  [[nodiscard]] bool CanPlay(const char* what) const;
  void AdvanceClip(double seconds);

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float spatial_blend_ = 0.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool play_on_awake_ = true;
  bool ignore_listener_pause_ = false;

  void StartClip();

  bool clip_playing_ = false;
  bool paused_ = false;
  double position_s_ = 0;
  double delay_s_ = 0;
  std::vector<OneShot> one_shots_;
  AudioSystem* system_ = nullptr;  // where this source is registered while enabled
};

}  // namespace engine
