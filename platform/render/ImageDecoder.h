#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Turns PNG or JPEG bytes from outside (school servers, packages) into RGBA8 pixels, with
/// the system's libpng and libjpeg. The size is checked from the header before any pixel
/// memory is reserved; damaged, truncated or oversized pictures give a reason, never a
/// partly decoded picture.
class ImageDecoder {
 public:
  struct Limits {
    int max_dimension = 0;           ///< Largest width or height, pixels.
    std::size_t max_rgba_bytes = 0;  ///< Largest width * height * 4.
  };

  struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes, bottom row first.
  };

  enum class Failure {
    kNone,
    kNotAnImage,  ///< Neither a PNG nor a JPEG signature.
    kTooLarge,    ///< The header announces more than the limits allow.
    kDamaged,     ///< The decoder refused the data.
  };

  struct Result {
    Failure failure = Failure::kNone;
    std::string reason;  ///< Empty on success.
    Image image;
  };

  ImageDecoder() = delete;

  [[nodiscard]] static Result Decode(std::span<const std::uint8_t> encoded, const Limits& limits);
};

}  // namespace engine
