/*
 * Draws whole and fractional numbers from one shared Mersenne Twister, so both kinds advance the
 * same sequence. Seeding restarts that sequence; before it, the generator runs from the fixed test
 * seed. At start the seed comes from the setting when its text parses in full, and from the clock
 * otherwise.
 */
#include "platform/base/Random.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <random>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"

namespace engine {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(Random::kTestSeed);
  return generator;
}

std::optional<std::uint32_t> SeedSetting() {
  const std::optional<std::string> text = Settings::Find(Random::kSeedSetting);
  if (!text) return std::nullopt;
  std::uint32_t seed = 0;
  const char* end = text->data() + text->size();
  const auto [at, ec] = std::from_chars(text->data(), end, seed);
  // from_chars stops at the first character it cannot use: "12x" reads as 12 without an error, and
  // only the end check rejects it.
  if (ec != std::errc{} || at != end) {
    Log::Warning(std::string("setting ") + Random::kSeedSetting + " is not a number: \"" + *text +
                 "\"; seeding from the clock");
    return std::nullopt;
  }
  return seed;
}

}  // namespace

std::uint32_t Random::SeedAtStart() {
  std::uint32_t seed = 0;
  if (const std::optional<std::uint32_t> fixed = SeedSetting()) {
    seed = *fixed;
  } else {
    // Folding the upper 32 bits into the lower ones lets both halves of the tick count affect the
    // seed.
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    seed = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) ^
                                      (static_cast<std::uint64_t>(ticks) >> 32));
  }
  InitState(seed);
  Log::Info(std::string("random seed ") + std::to_string(seed));
  return seed;
}

void Random::InitState(std::uint32_t seed) {
  Generator().seed(seed);
}

int Random::Range(int min, int max) {
  // An empty range returns without drawing, so the sequence does not move.
  if (max <= min) return min;
  // The distribution includes both its ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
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
