/*
 * Runs voice prompts through one audio output and one stored completion callback. A request by id
 * loads its file in a coroutine and then joins the clip overload of Speak, which stores the
 * callback and starts playback. Update notices when the output has gone silent and calls
 * NotifyEnd, which stops, resets the state and runs the callback. Stop by itself never calls back,
 * so whoever needs the waiting caller released goes through NotifyEnd.
 */
#include "app/media/SpeechManager.h"

#include <algorithm>
#include <filesystem>

#include "app/framework/GameContext.h"
#include "platform/base/Log.h"
#include "platform/core/Wait.h"
#include "platform/web/WebRequest.h"

namespace {

constexpr float kPromptVolume = 0.5f;
/// Voice files are short prompts; anything larger is not one.
constexpr std::uint64_t kMaxVoiceFileBytes = 64ull << 20;

}  // namespace

void SpeechManager::Awake() {
  // A later instance simply takes over the reference.
  instance_ = engine::Ref<SpeechManager>(this);
}

void SpeechManager::OnDestroy() {
  // Stops the sound without NotifyEnd, so no completion callback runs during destruction.
  if (isPlaying()) Stop();
}

void SpeechManager::Update() {
  engine::AudioSource* source = audio_source.Get();
  // The status test keeps a paused prompt, whose output is silent too, from being taken for a
  // finished one.
  if (source != nullptr && m_Status == Status::Play && !source->IsPlaying()) NotifyEnd();
}

void SpeechManager::Speak(std::shared_ptr<engine::AudioClip> clip, SpeechCallback on_end, float start_delay_s,
                          float end_delay_s) {
  (void)end_delay_s;
  engine::AudioSource* source = audio_source.Get();
  if (clip == nullptr || source == nullptr) {
    EndUnplayable(on_end);
    return;
  }
  // The callback of a prompt being replaced is dropped here without being called.
  m_CompleteCallback = std::move(on_end);
  waiting_play = true;
  // Replacing does not go through Stop, so the count grows: two clips started in a row give 2, and
  // one Stop leaves 1.
  ++play_count;
  source->SetClip(std::move(clip));
  source->SetVolume(kPromptVolume);
  if (start_delay_s > 0) {
    source->PlayDelayed(start_delay_s);
  } else {
    source->Play();
  }
  m_Status = Status::Play;
}

void SpeechManager::Speak(int voice_id, SpeechCallback on_end, float start_delay_s, float end_delay_s) {
  if (skip_speaking_) return;
  // With one prompt playing (count 1), a second id is accepted and raises the count to 2 once
  // loaded; a third arriving during that playback is dropped and its callback not called.
  if (m_Status != Status::Idle && m_Status != Status::Pause && play_count > 1) return;
  if (voice_id == 0 || audio_source.Get() == nullptr) {
    EndUnplayable(on_end);
    return;
  }
  const auto entry = GameContext::configVoice.find(voice_id);
  if (entry == GameContext::configVoice.end()) {
    // Nothing to say for this id; the prompt that sounds goes on, the caller's wait ends.
    engine::Log::Warning(std::string(GameContext::kNoVoiceClip) + "speech id " + std::to_string(voice_id));
    // Needs no test for empty, since calling an empty SpeechCallback does nothing.
    on_end();
    return;
  }
  StartAudioClip =
      StartRoutine(OuterAudioClip("file://" + entry->second, std::move(on_end), start_delay_s, end_delay_s));
}

engine::Routine SpeechManager::OuterAudioClip(std::string url, SpeechCallback on_end, float start_delay_s,
                                              float end_delay_s) {
  std::shared_ptr<engine::AudioClip> loaded;
  const std::string name = std::filesystem::path(url).stem().string();
  engine::WebRequest request =
      engine::WebRequest::GetAudioClip(url, [&loaded, &name](std::span<const std::uint8_t> bytes) {
        loaded = engine::AudioClip::Decode(bytes, name);
        return loaded != nullptr;
      });
  request.SetMaxBodyBytes(kMaxVoiceFileBytes);
  request.Send();
  co_await engine::Wait::Until([&request] { return request.IsDone(); });
  if (!request.Succeeded()) {
    engine::Log::Warning(std::string(GameContext::kNoVoiceClip) + url + " (" +
                         std::string(engine::ToString(request.Result())) + ")");
    // Only this request's callback runs; a prompt that is sounding meanwhile is left alone.
    on_end();
    co_return;
  }
  // The checks of the id overload are not repeated after loading: the clip replaces whatever is
  // sounding by now.
  Speak(std::move(loaded), std::move(on_end), start_delay_s, end_delay_s);
}

void SpeechManager::EndUnplayable(const SpeechCallback& on_end) {
  // Copied first, because NotifyEnd clears the stored callback. If a request with voice id 0
  // brings the same member callback as the sounding prompt, the comparison below makes it run
  // once, not twice.
  const SpeechCallback stored = m_CompleteCallback;
  NotifyEnd();
  // The stored callback of what sounded has run; the caller of this request waits for its own.
  if (on_end && !(stored && stored == on_end)) on_end();
}

bool SpeechManager::isPlaying() const {
  const engine::AudioSource* source = audio_source.Get();
  if (source == nullptr) return false;
  // waiting_play stays set from Speak until Stop or NotifyEnd, so a paused prompt counts as
  // playing too.
  if (m_Status == Status::Play || waiting_play) return true;
  return source->IsPlaying();
}

void SpeechManager::Stop() {
  // Repeated calls return here, so one prompt lowers the count only once.
  if (m_Status == Status::Idle) return;
  if (engine::AudioSource* source = audio_source.Get()) source->Stop();
  waiting_play = false;
  m_Status = Status::Idle;
  play_count = std::max(0, play_count - 1);
}

void SpeechManager::NotifyEnd() {
  // Cleared before Stop, which returns early when the status is already Idle.
  waiting_play = false;
  Stop();
  if (!m_CompleteCallback) return;
  m_Status = Status::Idle;
  // The callback may call Speak and overwrite the member. The copy keeps the running callable
  // alive, and the comparison afterwards leaves a different, newly stored callback in place.
  const SpeechCallback called = m_CompleteCallback;
  called();
  if (m_CompleteCallback == called) m_CompleteCallback = {};
}

void SpeechManager::Pause() {
  if (engine::AudioSource* source = audio_source.Get()) source->Pause();
  m_Status = Status::Pause;
}

void SpeechManager::Recover() {
  // Without a preceding Pause this does nothing, so an idle manager is not switched to Play.
  if (m_Status != Status::Pause) return;
  m_Status = Status::Play;
  if (engine::AudioSource* source = audio_source.Get()) source->UnPause();
}
