/*
 * Plays the clip that belongs to a press or a release, and stays silent when switched off or when
 * the source is gone.
 */
#include "vehicle/controls/ButtonAudioPlayer.h"

#include "platform/audio/AudioSource.h"

ButtonAudioPlayer::ButtonAudioPlayer(bool use, engine::AudioSource* source,
                                     std::shared_ptr<engine::AudioClip> down,
                                     std::shared_ptr<engine::AudioClip> up)
    : useAudioPlayer(use), audioSource(source), downAudioClip(std::move(down)), upAudioClip(std::move(up)) {}

void ButtonAudioPlayer::PlayAudio(ButtonType type) {
  engine::AudioSource* source = audioSource.Get();
  if (source == nullptr || !useAudioPlayer) return;
  // Anything other than DOWN takes the release clip; a missing clip plays nothing.
  const std::shared_ptr<engine::AudioClip>& clip = type == ButtonType::DOWN ? downAudioClip : upAudioClip;
  if (clip) source->PlayOneShot(clip);
}
