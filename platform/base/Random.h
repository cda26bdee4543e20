#pragma once

#include <cstdint>

namespace engine {

/// Process-wide pseudo-random numbers in the engine's ranges. Seedable for repeatable runs.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  /// Uniform in [min, max); min when max <= min.
  [[nodiscard]] static int Range(int min, int max);
  /// Uniform in [min, max] (both ends included).
  [[nodiscard]] static float Range(float min, float max);
  /// Uniform in [0, 1].
  [[nodiscard]] static float Value();
};

}  // namespace engine
