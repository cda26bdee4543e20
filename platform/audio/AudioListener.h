#pragma once

#include "platform/core/Behaviour.h"

namespace engine {

class AudioSystem;

/// Marks where the scene is heard from (a device back end uses its position). The global
/// pause and volume are static and belong to the current world: while paused, sources stand
/// still but those that were playing still report IsPlaying().
class AudioListener : public Behaviour {
 public:
  AudioListener() = default;
  /// The copy is not registered until it is enabled.
  AudioListener(const AudioListener& other) : Behaviour(other) {}
  ~AudioListener() override;

  /// Pauses (true) or resumes (false) every source that does not ignore the listener pause.
  static void SetPause(bool paused);
  [[nodiscard]] static bool IsPaused();
  /// Master volume 0..1 (clamped).
  static void SetVolume(float volume);
  [[nodiscard]] static float Volume();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSystem* system_ = nullptr;  // where this listener is registered while enabled
};

}  // namespace engine
