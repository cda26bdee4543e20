#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "vehicle/controls/ButtonType.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// Plays a button's press or release sound once on its audio source.
class ButtonAudioPlayer {
 public:
  ButtonAudioPlayer(bool use, engine::AudioSource* source, std::shared_ptr<engine::AudioClip> down,
                    std::shared_ptr<engine::AudioClip> up);

  void PlayAudio(ButtonType type);

  bool useAudioPlayer = false;
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<engine::AudioClip> downAudioClip;
  std::shared_ptr<engine::AudioClip> upAudioClip;
};
