#pragma once

#include <cstdint>

namespace engine {

/// Process-wide pseudo-random numbers in the engine's ranges. Seedable for repeatable runs.
class Random {
 public:
  /// The setting that fixes the seed of a run (tests, replayed sessions).
  static constexpr const char* kSeedSetting = "random.seed";
  /// The seed tests and replays use unless they name another.
  static constexpr std::uint32_t kTestSeed = 0x5EED1234u;

  static void InitState(std::uint32_t seed);
  /// Seeds the generator at the application's start: from the seed setting when it holds a
  /// number, from the clock otherwise. Returns the seed used, which is logged so that a run
  /// can be repeated.
  static std::uint32_t SeedAtStart();
  /// Uniform in [min, max); min when max <= min.
  [[nodiscard]] static int Range(int min, int max);
  /// Uniform in [min, max] (both ends included).
  [[nodiscard]] static float Range(float min, float max);
  /// Uniform in [0, 1].
  [[nodiscard]] static float Value();
};

}  // namespace engine
