/*
 * Connects a listener to the current AudioSystem: enabling registers it, disabling or destroying
 * takes it out, and the static calls forward pause and volume. Without a system the setters log an
 * error, while the getters report not paused and full volume.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"

namespace engine {

AudioListener::~AudioListener() {
  if (system_) system_->Unregister(*this);
}

void AudioListener::OnEnable() {
  // Kept so that unregistering reaches the system that was joined, even if another is current by
  // then.
  system_ = AudioSystem::Current();
  if (system_) system_->Register(*this);
}

void AudioListener::OnDisable() {
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

void AudioListener::SetPause(bool paused) {
  if (AudioSystem* system = AudioSystem::Current()) {
    system->SetPaused(paused);
  } else {
    Log::Error("AudioListener::SetPause without a World: create the World first");
  }
}

bool AudioListener::IsPaused() {
  const AudioSystem* system = AudioSystem::Current();
  return system && system->Paused();
}

void AudioListener::SetVolume(float volume) {
  if (AudioSystem* system = AudioSystem::Current()) {
    system->SetVolume(volume);
  } else {
    Log::Error("AudioListener::SetVolume without a World: create the World first");
  }
}

float AudioListener::Volume() {
  const AudioSystem* system = AudioSystem::Current();
  return system ? system->Volume() : 1.0f;
}

}  // namespace engine
