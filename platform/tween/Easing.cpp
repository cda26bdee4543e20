/*
 * Maps linear progress to eased progress. Evaluate answers the end points itself and hands the
 * values strictly between them to Shape, which selects the formula for the Ease. The Back, Expo
 * and power curves have their own helpers, and the InOut forms join two halves at t = 0.5, where
 * both give 0.5.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <numbers>

#include "platform/math/Mathf.h"

namespace engine {
namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;

// Negative until t passes s / (s + 1), about 0.63 for the default overshoot; t = 0.5 gives about
// -0.088.
float InBack(float t, float s) {
  return t * t * ((s + 1.0f) * t - s);
}
// InBack mirrored through the centre: t = 0.5 gives about 1.088.
float OutBack(float t, float s) {
  const float u = t - 1.0f;
  return u * u * ((s + 1.0f) * u + s) + 1.0f;
}
float InOutBack(float t, float s) {
  const float k = s * 1.525f;
  const float u = t * 2.0f;
  if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
  const float v = u - 2.0f;
  return 0.5f * (v * v * ((k + 1.0f) * v + k) + 2.0f);
}

// The formula alone would give 2^-10, about 0.001, at t = 0, hence the explicit zero.
float InExpo(float t) {
  return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
}
float OutExpo(float t) {
  return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}
float InOutExpo(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
  return 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
}

// With power 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
float InOutPower(float t, int power) {
  const float u = t * 2.0f;
  if (u < 1.0f) return 0.5f * std::pow(u, static_cast<float>(power));
  return 1.0f - 0.5f * std::pow(2.0f - u, static_cast<float>(power));
}

float Shape(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(t * std::numbers::pi_v<float>));
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InExpo:
      return InExpo(t);
    case Ease::OutExpo:
      return OutExpo(t);
    case Ease::InOutExpo:
      return InOutExpo(t);
    case Ease::InBack:
      return InBack(t, Easing::kBackOvershoot);
    case Ease::OutBack:
      return OutBack(t, Easing::kBackOvershoot);
    case Ease::InOutBack:
      return InOutBack(t, Easing::kBackOvershoot);
  }
  // Reached only by a value that is none of the enumerators, which then runs linearly.
  return t;
}

}  // namespace

// The negated comparison also sends NaN to 0.
float Easing::Evaluate(Ease ease, float t) {
  // The end points are pinned so that a finished tween lands exactly on its end value,
  // whatever rounding the curve's formula has there.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return Shape(ease, Mathf::Clamp01(t));
}

}  // namespace engine
