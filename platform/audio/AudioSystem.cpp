/*
 * Keeps the enabled sources and listeners as plain pointers and moves playback on from an
 * early-update hook. The global pause gates advancing and mixing by the same test, so a held
 * source neither moves nor sounds.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace engine {

AudioSystem::AudioSystem(World& world) {
  // The world's own clock in double: float frame deltas would drift against clip lengths.
  (void)world.AddHook(Stage::EarlyUpdate, [this, &world, alive = alive_] {
    // The hook is not removed on destruction, so it shares ownership of the flag: once the
    // destructor clears it, the hook stops before touching the dead system.
    if (*alive) Advance(world.Times().UnscaledDeltaTime());
  });
}

AudioSystem::~AudioSystem() {
  *alive_ = false;
}

AudioSystem* AudioSystem::Current() {
  World* world = World::CurrentOrNull();
  return world ? &world->Service<AudioSystem>() : nullptr;
}

void AudioSystem::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::Advance(double seconds) {
  for (AudioSource* source : sources_) {
    if (paused_ && !source->IgnoreListenerPause()) continue;
    source->Advance(seconds);
  }
}

void AudioSystem::CollectVoices(std::vector<AudioVoice>& out) const {
  const AudioListener* listener = Listener();
  for (const AudioSource* source : sources_) {
    if (paused_ && !source->IgnoreListenerPause()) continue;
    source->CollectVoices(out, volume_, listener);
  }
}

void AudioSystem::Register(AudioListener& listener) {
  // Registering again moves a listener to the back, where Listener() looks.
  std::erase(listeners_, &listener);
  listeners_.push_back(&listener);
}

void AudioSystem::Unregister(AudioListener& listener) {
  std::erase(listeners_, &listener);
}

void AudioSystem::Register(AudioSource& source) {
  // A second entry would advance and mix the source twice a frame; a repeated call keeps the old
  // place.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  std::erase(sources_, &source);
}

void AudioSystem::Record(const AudioSource& source, const std::string& clip, bool one_shot) {
  if (records_.size() == kMaxRecords) records_.pop_front();
  records_.push_back({clip, source.Name(), Time::FrameCount(), one_shot});
}

}  // namespace engine
