/*
 * Mixes r, g, b and a in that order; std::hash treats 0.0f and -0.0f alike, matching equality.
 */
#include "persistence/serialization/PersistentColor.h"

std::size_t std::hash<PersistentColor>::operator()(const PersistentColor& color) const noexcept {
  std::size_t seed = 0;
  for (const float component : {color.r, color.g, color.b, color.a}) {
    seed ^= std::hash<float>{}(component) + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
  }
  return seed;
}
