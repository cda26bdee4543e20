/*
 * Folds the picture id, eight floats and the material's address into one seed, so that equal keys
 * hash alike.
 */
#include "persistence/context/MaterialVariant.h"

namespace {

// The running seed is mixed in, so the order of calls counts: tiling (1, 2) and (2, 1) normally
// hash differently.
void Combine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
}

// Equal floats must hash alike: +0 and -0 compare equal, so both hash as +0.
std::size_t HashFloat(float value) {
  return std::hash<float>{}(value == 0.0f ? 0.0f : value);
}

}  // namespace

std::size_t std::hash<MaterialVariant>::operator()(const MaterialVariant& key) const noexcept {
  std::size_t seed = std::hash<std::int32_t>{}(key.img_id);
  for (const float component : {key.color.r, key.color.g, key.color.b, key.color.a, key.tiling.x,
                                key.tiling.y, key.offset.x, key.offset.y}) {
    Combine(seed, HashFloat(component));
  }
  // Hashes the address, because equality compares the pointers and not the materials' contents.
  Combine(seed, std::hash<const engine::Material*>{}(key.material.get()));
  return seed;
}
