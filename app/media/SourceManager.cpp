/*
 * Plays sounds on a growing pool of outputs, one coroutine per sound. Both entry points pick an
 * idle output, remember it as the latest and start a routine that sets the clip, waits for the
 * output to fall silent and runs the callback. Sound files add a loading phase, during which the
 * output is listed in loading_ so that no other sound takes it. Each routine holds its own
 * reference to its output, so a later sound changes only what MusicisPlaying looks at.
 */
#include "app/media/SourceManager.h"

#include <algorithm>
#include <filesystem>

#include "app/framework/AssetLoadManager.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Wait.h"
#include "platform/resources/Resources.h"
#include "platform/web/WebRequest.h"

namespace {

constexpr const char* kClipFolder = "AudioClips";
constexpr const char* kOutputName = "AudioSource";
// 64 shifted left by 20 bits is 67,108,864 bytes.
constexpr std::uint64_t kMaxSoundFileBytes = 64ull << 20;

/// Built-in clips are WAV files in the resource folder; make sure they can be read.
void EnsureClipLoader() {
  // Every PlayMusic call comes through here, so the loader is registered only when none exists
  // yet.
  if (engine::Resources::HasLoader<engine::AudioClip>()) return;
  engine::Resources::RegisterLoader<engine::AudioClip>(
      {".wav", ".ogg"}, [](const engine::Resources::LoadContext& context) {
        return engine::AudioClip::Decode(context.bytes, context.name);
      });
}

// A destroyed output reads as not playing, which also ends a wait on it.
bool IsPlaying(const engine::Ref<engine::AudioSource>& output) {
  const engine::AudioSource* source = output.Get();
  return source != nullptr && source->IsPlaying();
}

void PlayOn(engine::AudioSource& output, std::shared_ptr<engine::AudioClip> clip, bool loop) {
  // Clip and loop flag are both set on every start, because a reused output still carries those of
  // its previous sound.
  output.SetClip(std::move(clip));
  output.SetLoop(loop);
  output.Play();
}

}  // namespace

engine::AudioSource& SourceManager::GetAudioSource() {
  for (const engine::Ref<engine::AudioSource>& output : sourcSpeak) {
    engine::AudioSource* source = output.Get();
    if (source == nullptr || source->IsPlaying()) continue;
    // An output whose file is still loading is not playing yet; without this check two sounds
    // requested in one frame would share it.
    if (std::find(loading_.begin(), loading_.end(), source) == loading_.end()) return *source;
  }
  engine::SceneObject& holder = engine::SceneObject::Create(kOutputName);
  // The holder is a separate object kept across scene changes, so the sound does not stop with
  // this service.
  holder.MarkPersistent();
  engine::AudioSource& created = holder.AddComponent<engine::AudioSource>();
  created.SetPlayOnAwake(false);
  sourcSpeak.emplace_back(&created);
  return created;
}

bool SourceManager::MusicisPlaying() const {
  return IsPlaying(audioState);
}

void SourceManager::PlayMusic(const std::string& id, Callback callback, bool loop) {
  engine::AudioSource& output = GetAudioSource();
  audioState = engine::Ref<engine::AudioSource>(&output);
  EnsureClipLoader();
  // A null clip is passed on as it is: BuiltinSound then skips playback, finds the idle output
  // silent and calls back without waiting a frame.
  std::shared_ptr<engine::AudioClip> clip =
      AssetLoadManager::Instance().LoadAudioClip(id, kClipFolder, false);
  StartAudioClip = StartRoutine(BuiltinSound(audioState, std::move(clip), std::move(callback), loop));
}

void SourceManager::OuterMusic(const std::string& path, Callback callback, bool loop) {
  engine::AudioSource& output = GetAudioSource();
  // Until the file has loaded this output is silent, so MusicisPlaying returns false during that
  // time.
  audioState = engine::Ref<engine::AudioSource>(&output);
  StartAudioClip = StartRoutine(FileSound(audioState, path, std::move(callback), loop));
}

// A looping sound keeps this waiting until something stops or destroys its output. The callback is
// tested first because calling an empty std::function throws.
engine::Routine SourceManager::WaitForEnd(engine::Ref<engine::AudioSource> output, Callback callback) {
  while (IsPlaying(output)) co_await engine::Wait::EndOfFrame();
  if (callback) callback();
}

engine::Routine SourceManager::BuiltinSound(engine::Ref<engine::AudioSource> output,
                                            std::shared_ptr<engine::AudioClip> clip, Callback callback,
                                            bool loop) {
  if (clip != nullptr && output) PlayOn(*output, std::move(clip), loop);
  co_await WaitForEnd(output, std::move(callback));
}

// The path is taken by value, since the routine goes on after the caller's string may be gone.
engine::Routine SourceManager::FileSound(engine::Ref<engine::AudioSource> output, std::string path,
                                         Callback callback, bool loop) {
  // Keep the output for this sound while its file loads; released however the routine ends.
  struct Reservation {
    std::vector<const engine::AudioSource*>& list;
    const engine::AudioSource* output;
    // Erases by the stored raw pointer, which still matches the list entry after the output itself
    // has been destroyed.
    ~Reservation() { std::erase(list, output); }
  } reservation{loading_, output.Get()};
  loading_.push_back(output.Get());
  std::shared_ptr<engine::AudioClip> loaded;
  const std::string name = std::filesystem::path(path).stem().string();
  // The decoder writes to locals of this coroutine by reference; they are declared before the
  // request and so outlive it.
  engine::WebRequest request = engine::WebRequest::GetAudioClip(
      "file://" + path, [&loaded, &name](std::span<const std::uint8_t> bytes) {
        loaded = engine::AudioClip::Decode(bytes, name);
        return loaded != nullptr;
      });
  request.SetMaxBodyBytes(kMaxSoundFileBytes);
  request.Send();
  co_await engine::Wait::Until([&request] { return request.IsDone(); });
  if (!request.Succeeded()) {
    // The caller's next step waits for this callback; a sound that cannot play ends at once.
    engine::Log::Error("cannot play the sound file " + path + ": " + request.Error());
    // The reservation still holds here, so a sound started from this callback gets a different
    // output.
    if (callback) callback();
    co_return;
  }
  if (output) PlayOn(*output, std::move(loaded), loop);
  // From here on playing marks the output as busy. Releasing it now lets a sound started from the
  // end callback reuse it.
  std::erase(loading_, output.Get());
  co_await WaitForEnd(output, std::move(callback));
}
