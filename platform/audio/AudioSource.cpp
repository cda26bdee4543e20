/*
 * Tracks the playback of one main clip and any number of overlapping one-shots as positions in
 * seconds; no samples are touched here. Control calls change that state, Advance moves it by
 * elapsed time, and CollectVoices describes it to the mixer without altering it. Pause, mute,
 * volume and pitch apply to the clip and the one-shots alike. Enabling registers the source with
 * the current system, and disabling stops and unregisters it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace engine {

// Copies the settings and shares the clip, but leaves out playback state, one-shots and
// registration.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      spatial_blend_(other.spatial_blend_),
      loop_(other.loop_),
      mute_(other.mute_),
      play_on_awake_(other.play_on_awake_),
      ignore_listener_pause_(other.ignore_listener_pause_) {}

AudioSource::~AudioSource() {
  if (system_) system_->Unregister(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again must not interrupt it; a different one, or null, stops and
  // rewinds.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  clip_playing_ = false;
  position_s_ = 0;
  delay_s_ = 0;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float pitch) {
  pitch_ = std::clamp(pitch, -3.0f, 3.0f);
}
void AudioSource::SetSpatialBlend(float blend) {
  spatial_blend_ = std::clamp(blend, 0.0f, 1.0f);
}

bool AudioSource::CanPlay(const char* what) const {
  if (IsActiveAndEnabled()) return true;
  Log::Warning(std::string(what) + ": cannot play a disabled audio source on \"" + Name() +
               "\"; enable it first");
  return false;
}

// Callers make sure `clip_` is set.
void AudioSource::StartClip() {
  clip_playing_ = true;
  paused_ = false;
  // Backwards playback starts at the end; from 0 the first Advance would already finish it.
  position_s_ = pitch_ < 0 ? clip_->LengthSeconds() : 0.0;
  delay_s_ = 0;
  if (system_) system_->Record(*this, clip_->Name(), false);
}

void AudioSource::Play() {
  if (!clip_ || !CanPlay("AudioSource::Play")) return;
  if (paused_) {
    paused_ = false;
    // Resumes a paused clip where it stood. If the pause held just one-shots, the clip starts from
    // its beginning, as it does when Play is called on a clip already running.
    if (clip_playing_) return;
  }
  StartClip();
}

void AudioSource::PlayDelayed(float delay_s) {
  if (!clip_ || !CanPlay("AudioSource::PlayDelayed")) return;
  StartClip();
  // Set after StartClip, which clears the delay.
  delay_s_ = std::max(0.0f, delay_s);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume_scale) {
  if (!clip) {
    Log::Warning("AudioSource::PlayOneShot without a clip on \"" + Name() + "\"");
    return;
  }
  if (!CanPlay("AudioSource::PlayOneShot")) return;
  // Reads the name before the next line moves the clip away.
  if (system_) system_->Record(*this, clip->Name(), true);
  one_shots_.push_back({std::move(clip), 0.0, volume_scale});
}

void AudioSource::Stop() {
  clip_playing_ = false;
  paused_ = false;
  position_s_ = 0;
  delay_s_ = 0;
  one_shots_.clear();
}

void AudioSource::Pause() {
  // Ignored when nothing is playing, so a later one-shot does not start out paused.
  if (clip_playing_ || !one_shots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
  paused_ = false;
}

bool AudioSource::IsPlaying() const {
  return !paused_ && (clip_playing_ || !one_shots_.empty());
}

void AudioSource::SetTime(float seconds) {
  const double length = clip_ ? clip_->LengthSeconds() : 0.0;
  position_s_ = std::clamp<double>(seconds, 0.0, length);
}

void AudioSource::AdvanceClip(double seconds) {
  if (delay_s_ > 0) {
    delay_s_ -= seconds;
    if (delay_s_ > 0) return;
    // With 5 ms of delay left and a 20 ms frame, the delay reaches -15 ms and the clip moves by 15
    // ms.
    seconds = -delay_s_;  // the part of the frame after the delay ran out
    delay_s_ = 0;
  }
  const double length = clip_ ? clip_->LengthSeconds() : 0.0;
  position_s_ += seconds * pitch_;
  if (position_s_ >= 0 && position_s_ < length) return;
  // A clip of zero length ends even when looping, as fmod by 0 has no usable result.
  if (loop_ && length > 0) {
    // fmod keeps the sign: in a 0.11 s loop 0.12 becomes 0.01, while -0.01 stays negative and
    // needs the length added to give 0.10.
    position_s_ = std::fmod(position_s_, length);
    if (position_s_ < 0) position_s_ += length;
    return;
  }
  clip_playing_ = false;
  position_s_ = 0;
}

void AudioSource::Advance(double seconds) {
  if (paused_ || seconds <= 0) return;
  if (clip_playing_) AdvanceClip(seconds);
  // One-shots start at 0, so a negative pitch would carry them away from their end and they would
  // never be removed.
  for (OneShot& shot : one_shots_) shot.position_s += seconds * std::abs(pitch_);
  std::erase_if(one_shots_,
                [](const OneShot& shot) { return shot.position_s >= shot.clip->LengthSeconds(); });
}

void AudioSource::CollectVoices(std::vector<AudioVoice>& out, float volume,
                                const AudioListener* listener) const {
  if (paused_ || mute_) return;
  float gain = volume_ * volume;
  float pan = 0.0f;
  if (listener != nullptr && spatial_blend_ > 0) {
    constexpr float kMinDistance = 1.0f;  // inverse-distance rolloff, full volume inside
    constexpr float kMaxDistance = 500.0f;
    const Vector3 offset = GetTransform().Position() - listener->GetTransform().Position();
    const float distance = std::clamp(offset.Magnitude(), kMinDistance, kMaxDistance);
    const float attenuation = kMinDistance / distance;
    // Blends between no attenuation and full: at 4 m the attenuation is 0.25, and a blend of 0.5
    // gives 1 - 0.75 * 0.5 = 0.625.
    gain *= 1.0f + (attenuation - 1.0f) * spatial_blend_;
    // 1 is fully right, -1 fully left, and 0 straight ahead or behind.
    pan = Vector3::Dot(offset.Normalized(), listener->GetTransform().Right()) * spatial_blend_;
  }
  if (gain <= 0) return;
  // The voice borrows a raw pointer, so it must be used before this source lets go of the clip.
  if (clip_playing_ && clip_) out.push_back({clip_.get(), position_s_, delay_s_, pitch_, gain, pan, loop_});
  // One-shots run at the pitch's speed but always forwards, as Advance moves them.
  for (const OneShot& shot : one_shots_)
    out.push_back(
        {shot.clip.get(), shot.position_s, 0.0, std::abs(pitch_), gain * shot.volume_scale, pan, false});
}

void AudioSource::OnEnable() {
  system_ = AudioSystem::Current();
  if (system_) system_->Register(*this);
  // Comes after registration so that the start is recorded with the system.
  if (play_on_awake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

}  // namespace engine
