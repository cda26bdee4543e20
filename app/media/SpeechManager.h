#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/media/SpeechCallback.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"

/// Speaks the instructor's voice prompts on one audio output: a recorded clip the caller
/// holds, or a voice id whose WAV file GameContext::configVoice names. One prompt sounds at a
/// time; a new one replaces the one sounding. The end of a prompt is reported through one
/// stored completion callback, called in the first frame after the clip has finished.
///
/// A request that cannot be played (no clip, no audio output, voice id 0, an id without a
/// voice file, a file that does not load) still ends its caller's wait: its own callback is
/// called at once (for a file that does not load, when the load has failed). Requests that
/// are deliberately not played (SkipSpeaking, or a prompt under way with more than one play
/// counted) call nothing. Main thread only.
class SpeechManager : public engine::Behaviour {
 public:
  /// The prompt state.
  enum class Status { None = 0, Idle = 1, Play = 2, Pause = 3 };

  SpeechManager() = default;

  /// The newest SpeechManager made; null once it has been destroyed.
  [[nodiscard]] static SpeechManager* Instance() { return instance_.Get(); }

  /// The output every prompt plays on (assigned by the scene); without one nothing sounds.
  void SetAudioSource(engine::AudioSource* source) { audio_source = source; }
  [[nodiscard]] engine::AudioSource* AudioSourceOutput() const { return audio_source.Get(); }

  /// Plays `clip` at volume 0.5 after `start_delay_s` (real time), replacing any prompt that
  /// sounds and its stored callback; `on_end` runs when it has finished. `end_delay_s` is
  /// accepted and not used.
  void Speak(std::shared_ptr<engine::AudioClip> clip, SpeechCallback on_end = {}, float start_delay_s = 0.0f,
             float end_delay_s = 0.0f);
  /// Loads and speaks the voice file of `voice_id` (asynchronously; the status changes when
  /// the file has loaded).
  void Speak(int voice_id, SpeechCallback on_end = {}, float start_delay_s = 0.0f, float end_delay_s = 0.0f);
  /// True while a prompt plays or waits to play; false without an audio output.
  [[nodiscard]] bool isPlaying() const;
  /// Stops the prompt (status Idle, one play less); the stored callback is kept and not called.
  void Stop();
  /// Ends the prompt: stops it and calls the stored callback, which is then cleared unless
  /// the call stored another one.
  void NotifyEnd();
  void Pause();
  void Recover();
  [[nodiscard]] Status GetStatus() const { return m_Status; }
  /// While set, requests by voice id are ignored.
  [[nodiscard]] bool SkipSpeaking() const { return skip_speaking_; }
  void SetSkipSpeaking(bool skip) { skip_speaking_ = skip; }
  /// Prompts started and not yet stopped.
  [[nodiscard]] std::int32_t PlayCount() const { return play_count; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine OuterAudioClip(std::string url, SpeechCallback on_end, float start_delay_s,
                                 float end_delay_s);
  /// Ends a request that could not be played: the prompt sounding ends as NotifyEnd says,
  /// then the request's own callback runs unless NotifyEnd just called it.
  void EndUnplayable(const SpeechCallback& on_end);

  static inline engine::Ref<SpeechManager> instance_;

  SpeechCallback m_CompleteCallback;
  engine::RoutineHandle StartAudioClip;
  engine::Ref<engine::AudioSource> audio_source;
  Status m_Status = Status::Idle;
  bool waiting_play = false;
  std::int32_t play_count = 0;
  bool skip_speaking_ = false;
};
