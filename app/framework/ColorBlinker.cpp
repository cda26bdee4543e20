/*
 * Advances the blink clock and derives the colour that the subclass writes.
 */
#include "app/framework/ColorBlinker.h"

#include <cmath>

#include "platform/core/Time.h"

engine::Color ColorBlinker::ColorAt(const engine::Color& from, const engine::Color& to, float change_time,
                                    float elapsed) {
  // With change_time 0.5 and elapsed 0.75, n is 1 and t is 0.5: odd n means halfway back.
  const float n = std::floor(elapsed / change_time);
  const float t = (elapsed - n * change_time) / change_time;
  const bool even = std::fmod(n, 2.0f) == 0.0f;
  return even ? engine::Color::Lerp(from, to, t) : engine::Color::Lerp(to, from, t);
}

void ColorBlinker::Update() {
  if (ChgTime == 0.0f) ChgTime = kStillChangeTime;
  dTime += engine::Time::DeltaTime();
  TintColor = ColorAt(Color1, Color2, ChgTime, dTime);
  WriteColor();
}
