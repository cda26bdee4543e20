#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/math/Color.h"

namespace engine {
class Material;
}  // namespace engine

/// The key of a shared tinted material: the base material and the tint.
struct ColorMaterialKey {
  std::shared_ptr<engine::Material> material;
  engine::Color color;
};

/// Same base material (by identity) and the same colour.
struct ColorMaterialKeyComparer {
  bool operator()(const ColorMaterialKey& a, const ColorMaterialKey& b) const {
    return a.material == b.material && a.color == b.color;
  }
  std::size_t operator()(const ColorMaterialKey& key) const {
    std::size_t hash = std::hash<const void*>()(key.material.get());
    for (float channel : {key.color.r, key.color.g, key.color.b, key.color.a}) {
      hash = hash * 1000003u ^ std::hash<float>()(channel);
    }
    return hash;
  }
};
