#pragma once

#include <cstdint>

#include "persistence/context/Multicast.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class CloneMap;
class Text;
}  // namespace engine

/// The entry and exit animations of a text on the same object: animation 0 fades the text
/// in, animation 1 fades it out, each over its duration in scaled time (a paused scene
/// holds them). The end of each animation is announced once through `finished`.
class TextAnimation : public engine::Behaviour {
 public:
  static constexpr int kEntry = 0;
  static constexpr int kExit = 1;

  TextAnimation() = default;
  /// Copies the durations; a copy starts idle with no handlers.
  TextAnimation(const TextAnimation& other);

  /// Starts animation index (kEntry or kExit) from its beginning; other indices are ignored.
  void Play(int index);
  /// Ends the running animation without announcing it.
  void StopAll();
  [[nodiscard]] bool IsPlaying() const { return playing_ >= 0; }

  /// Raised with the animation's index when it has run to its end.
  Multicast<void(int)> finished;
  float entry_s = 0.5f;
  float exit_s = 0.5f;

 protected:
  void Update() override;

 private:
  void ApplyAlpha(float alpha);

  int playing_ = -1;
  float elapsed_s_ = 0.0f;
};
