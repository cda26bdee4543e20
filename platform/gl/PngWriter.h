#pragma once

#include <filesystem>

#include "platform/render/Texture2D.h"

namespace engine {

/// Writes pictures as PNG files (screenshots, reference images of the screen tests).
class PngWriter {
 public:
  /// RGBA, 8 bits per channel, top row first as PNG keeps it. False, logged, when the file
  /// cannot be written or the picture is empty.
  [[nodiscard]] static bool Write(const std::filesystem::path& path, const Texture2D& picture);
};

}  // namespace engine
