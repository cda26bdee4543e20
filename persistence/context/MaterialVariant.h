#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"

/// Key of a shared material variant: a base material with the tiling, offset, colour and
/// picture id wanted of it. Equal when every field is equal: floats compared exactly, the
/// material by identity.
struct MaterialVariant {
  std::int32_t img_id = 0;
  engine::Color color;
  engine::Vector2 tiling;
  engine::Vector2 offset;
  /// The base material the variant derives from; held so the key stays valid.
  std::shared_ptr<engine::Material> material;

  MaterialVariant() = default;
  /// `img_id` starts at 0.
  MaterialVariant(std::shared_ptr<engine::Material> mat, const engine::Vector2& t, const engine::Vector2& o,
                  const engine::Color& c)
      : color(c), tiling(t), offset(o), material(std::move(mat)) {}

  friend bool operator==(const MaterialVariant& a, const MaterialVariant& b) {
    return a.img_id == b.img_id && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a && a.tiling.x == b.tiling.x &&
           a.tiling.y == b.tiling.y && a.offset.x == b.offset.x && a.offset.y == b.offset.y &&
           a.material == b.material;
  }
};

template <>
struct std::hash<MaterialVariant> {
  /// Combines all five fields, consistently with equality.
  std::size_t operator()(const MaterialVariant& key) const noexcept;
};
