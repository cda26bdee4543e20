#include "platform/math/Mathf.h"

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smooth_time, float max_speed,
                        float delta_time) {
  // Game Programming Gems 4 approximation of a critically damped spring: stable for any
  // step length, which a plain spring integration is not.
  smooth_time = std::fmax(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * delta_time;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float original_target = target;
  const float max_change = max_speed * smooth_time;
  const float change = Clamp(current - target, -max_change, max_change);
  target = current - change;
  const float temp = (velocity + omega * change) * delta_time;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never overshoot the real target.
  if ((original_target - current > 0.0f) == (result > original_target)) {
    result = original_target;
    velocity = 0.0f;
  }
  return result;
}

}  // namespace engine
