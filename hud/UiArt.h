#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Image;
class RawImage;
class Sprite;
class Texture2D;
}  // namespace engine

/// The application's own pictures among the built-in resources ("UI/<name>", drawn by the
/// build from content/art). A missing picture leaves a widget with its flat colour, so a
/// resource folder without them (most tests) still lays out and works.
class UiArt {
 public:
  UiArt() = delete;

  static constexpr const char* kFolder = "UI";

  [[nodiscard]] static std::shared_ptr<engine::Texture2D> Texture(std::string_view name);
  [[nodiscard]] static std::shared_ptr<engine::Sprite> Sprite(std::string_view name);
  /// Shows picture name on image (tint white); false, and image unchanged, when it is missing.
  static bool Apply(engine::Image& image, std::string_view name);
  static bool Apply(engine::RawImage& image, std::string_view name);
};
