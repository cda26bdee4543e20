#pragma once

#include <functional>
#include <string_view>

#include "platform/core/Behaviour.h"

/// Plays a scripted scene of two animated cars and slows the whole scene to a standstill at
/// fixed moments (8 s, 20 s, 30 s) so a presenter can pause on a situation; at 42 s the
/// script ends. Time scale steps are 0.02 per frame.
class CarAnimeControl : public engine::Behaviour {
 public:
  /// Plays a named animation state on a car; unset does nothing.
  using Animator = std::function<void(std::string_view state)>;

  /// Idle both cars and stop the script.
  void Reset();
  /// Starts the script; the learner's car moves.
  void PlayCarAnime();
  /// Slows the scene down to a stop (true) or brings it back to normal speed (false).
  void SlowTime(bool isSlow);

  Animator carAnim;
  Animator anotherCarAnim;
  /// Runs when the scene has been slowed to a stop, and at the end of the script.
  std::function<void()> whenSlow;
  float timer = 0.0f;
  bool isPlay = false;
  /// 1 speeding time up, -1 slowing it down, 0 idle.
  int controlTime = 0;

 protected:
  void Update() override;

 private:
  void AdvanceTimeline();
  void ApplyTimeEffect();
  static void Play(const Animator& animator, std::string_view state);
};
