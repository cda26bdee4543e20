/*
 * Evaluates key frames as a cubic Hermite spline. Evaluate finds its segment by binary search, so
 * it relies on the time order that SetKeys establishes; code writing clutchCurveInput directly
 * must keep that order itself.
 */
#include "vehicle/ClutchCurve.h"

#include <algorithm>
#include <utility>

ClutchCurve::ClutchCurve() : clutchCurveInput{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}} {}

void ClutchCurve::SetKeys(std::vector<engine::CurveKey> keys) {
  // Cut before the sort, so the keys dropped are the last ones given, not the latest in time.
  if (keys.size() > static_cast<std::size_t>(kMaxKeys)) keys.resize(kMaxKeys);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const engine::CurveKey& a, const engine::CurveKey& b) { return a.time < b.time; });
  clutchCurveInput = std::move(keys);
}

float ClutchCurve::Evaluate(float t) const {
  const auto& keys = clutchCurveInput;
  if (keys.empty()) return 0.0f;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // For a t strictly between the end keys, next is neither the first key nor the end, so both
  // neighbours exist.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float time, const engine::CurveKey& key) { return time < key.time; });
  const engine::CurveKey& k1 = *next;
  const engine::CurveKey& k0 = *(next - 1);
  const float d = k1.time - k0.time;
  if (d <= 0.0f) return k1.value;
  const float s = (t - k0.time) / d;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // With the default keys at t = 0.5, h01 is 0.5 and h11 is -0.125, which gives 0.375.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * d * k0.outTangent + h01 * k1.value + h11 * d * k1.inTangent;
}
