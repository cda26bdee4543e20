#include "platform/base/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(0x5EED1234u);
  return generator;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
  Generator().seed(seed);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Generate in [0, 1] inclusive so both ends are reachable.
  const float t = static_cast<float>(Generator()()) / static_cast<float>(std::mt19937::max());
  return min + (max - min) * t;
}

float Random::Value() {
  return Range(0.0f, 1.0f);
}

}  // namespace engine
