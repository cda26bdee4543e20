#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Material;
class Sprite;
}  // namespace engine

/// A set of decal sprites on one texture, taken from the "level_depends" bundle. Its
/// material is made on first use from the loader's decal template and then shared by every
/// decal of the atlas.
class DecalAtlas {
 public:
  std::shared_ptr<engine::Material> material;
  /// None when the asset has no sprite array.
  std::optional<std::vector<std::shared_ptr<engine::Sprite>>> Sprites;

  /// The first sprite of that name; null when none.
  [[nodiscard]] std::shared_ptr<engine::Sprite> GetSprite(std::string_view name) const;
  /// The sprite at index; null without an array or outside it.
  [[nodiscard]] std::shared_ptr<engine::Sprite> GetSprite(int index) const;
  /// Number of sprites; 0 without an array.
  [[nodiscard]] int Count() const;
};
