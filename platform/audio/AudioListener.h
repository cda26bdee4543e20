#pragma once

#include "platform/core/Behaviour.h"

namespace engine {

/// Marks where the scene is heard from (a device back end uses its position). The global
/// pause and volume are static and belong to the current world: while paused, sources stand
/// still but those that were playing still report IsPlaying().
class AudioListener : public Behaviour {
 public:
  AudioListener() = default;
  AudioListener(const AudioListener& other) = default;

  /// Pauses (true) or resumes (false) every source that does not ignore the listener pause.
  static void SetPause(bool paused);
  [[nodiscard]] static bool IsPaused();
  /// Master volume 0..1 (clamped).
  static void SetVolume(float volume);
  [[nodiscard]] static float Volume();
};

}  // namespace engine
