/*
 * Advances a script timer once a frame, then moves the global time scale one step in the direction
 * that controlTime asks for. The script's marks and SlowTime both work by setting controlTime.
 * Since the timer grows by DeltaTime, it stands still while the scale is 0, until SlowTime(false)
 * raises the scale again.
 */
#include "vehicle/CarAnimeControl.h"

#include "platform/core/Time.h"

namespace {
// True only for the step that reaches the mark: 7.99 to 8.01 crosses 8, while the next step, from
// 8.01, does not.
bool Crossed(float before, float after, float mark) {
  return before < mark && after >= mark;
}
}  // namespace

void CarAnimeControl::Play(const Animator& animator, std::string_view state) {
  if (animator) animator(state);
}

void CarAnimeControl::Reset() {
  controlTime = 0;
  isPlay = false;
  timer = 0.0f;
  Play(carAnim, "Car-LightIdle");
  Play(anotherCarAnim, "OtherCar-Idle");
}

void CarAnimeControl::PlayCarAnime() {
  isPlay = true;
  Play(carAnim, "Car-LightMove");
}

void CarAnimeControl::SlowTime(bool isSlow) {
  controlTime = isSlow ? -1 : 1;
}

void CarAnimeControl::Update() {
  AdvanceTimeline();
  ApplyTimeEffect();
}

void CarAnimeControl::AdvanceTimeline() {
  if (!isPlay) return;
  const float before = timer;
  timer += engine::Time::DeltaTime();
  if (Crossed(before, timer, 8.0f)) {
    controlTime = -1;
    Play(anotherCarAnim, "OtherCar-Move");
  }
  if (Crossed(before, timer, 20.0f) || Crossed(before, timer, 30.0f)) controlTime = -1;
  if (Crossed(before, timer, 42.0f)) {
    if (whenSlow) whenSlow();
    timer = 0.0f;
    isPlay = false;
  }
}

void CarAnimeControl::ApplyTimeEffect() {
  const float scale = engine::Time::TimeScale();
  if (controlTime == 1) {
    if (scale >= 0.98f) {
      engine::Time::SetTimeScale(1.0f);
      controlTime = 0;
    } else {
      engine::Time::SetTimeScale(scale + 0.02f);
    }
  } else if (controlTime == -1) {
    // Stopping at 0.02 keeps the subtraction below from going under 0; controlTime then returns to
    // 0, so whenSlow runs once per stop.
    if (scale <= 0.02f) {
      if (whenSlow) whenSlow();
      engine::Time::SetTimeScale(0.0f);
      controlTime = 0;
    } else {
      engine::Time::SetTimeScale(scale - 0.02f);
    }
  }
}
