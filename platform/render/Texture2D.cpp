/*
 * Holds an RGBA picture in one byte array and guards the ways to fill it. Size, pixels and
 * revision_ form one state: new content is checked in full before any of them is touched, so a
 * failed call leaves the old picture whole. Constructors and the resizing SetPixels share one size
 * test, while LoadImage hands the same limits to the decoder. Pixel access finds its bytes through
 * Offset.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "platform/base/Log.h"
#include "platform/render/ImageDecoder.h"

namespace engine {
namespace {

bool SizeAcceptable(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (width > Texture2D::kMaxDimension || height > Texture2D::kMaxDimension) return false;
  // With both sides bounded above, the product is at most 8192 * 8192 * 4 = 268435456 bytes, which
  // is exactly kMaxDecodedBytes. Raising kMaxDimension alone would make the byte limit the
  // deciding one.
  const std::size_t bytes =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Texture2D::kBytesPerPixel;
  return bytes <= Texture2D::kMaxDecodedBytes;
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

Texture2D::Texture2D(int width, int height) {
  // 0 x 0 is a plain request for an empty texture and is not logged; a single zero side, such as 0
  // x 5, is an error.
  if (width == 0 && height == 0) return;
  if (!SizeAcceptable(width, height)) {
    Log::Error("Texture2D: size " + SizeText(width, height) + " is out of range; texture left empty");
    return;
  }
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel, 0);
}

// Filling goes through SetPixels, so a successful construction leaves revision_ at 1, while the
// blank constructor leaves it at 0.
Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba) {
  (void)SetPixels(width, height, std::move(rgba));
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> encoded) {
  if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) {
    Log::Warning(std::string("Texture2D::LoadImage: ") +
                 (encoded.empty() ? "no image data" : "file over 2 GiB") + "; texture unchanged");
    return false;
  }
  ImageDecoder::Result decoded =
      ImageDecoder::Decode(encoded, {.max_dimension = kMaxDimension, .max_rgba_bytes = kMaxDecodedBytes});
  if (decoded.failure != ImageDecoder::Failure::kNone) {
    Log::Warning("Texture2D::LoadImage: " + decoded.reason + "; texture unchanged");
    return false;
  }
  width_ = decoded.image.width;
  height_ = decoded.image.height;
  pixels_ = std::move(decoded.image.rgba);
  ++revision_;
  return true;
}

// Does no range check, so callers clamp or reject first. In a texture 4 pixels wide, pixel (1, 2)
// starts at byte (2 * 4 + 1) * 4 = 36.
std::size_t Texture2D::Offset(int x, int y) const {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
         kBytesPerPixel;
}

std::uint32_t Texture2D::GetPixelRgba(int x, int y) const {
  // Without this, the clamps below would get an upper bound of -1, under their lower one, which
  // std::clamp does not allow.
  if (width_ == 0 || height_ == 0) return 0;
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = pixels_.data() + Offset(x, y);
  // Red ends up in the top byte: the bytes 1, 2, 3, 4 read as 0x01020304, whatever the machine's
  // byte order.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void Texture2D::SetPixelRgba(int x, int y, std::uint32_t rgba) {
  // Covers the empty texture too, where x >= width_ holds for any x from 0 up.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = pixels_.data() + Offset(x, y);
  p[0] = static_cast<std::uint8_t>(rgba >> 24);
  p[1] = static_cast<std::uint8_t>(rgba >> 16);
  p[2] = static_cast<std::uint8_t>(rgba >> 8);
  p[3] = static_cast<std::uint8_t>(rgba);
  ++revision_;
}

bool Texture2D::SetPixels(std::span<const std::uint8_t> rgba) {
  if (rgba.size() != pixels_.size()) {
    Log::Error("Texture2D::SetPixels: " + std::to_string(rgba.size()) + " bytes given, " +
               std::to_string(pixels_.size()) + " expected");
    return false;
  }
  // Copies into the existing storage, so the size stays and spans from Pixels() remain valid; the
  // overload below swaps the storage and ends them.
  std::copy(rgba.begin(), rgba.end(), pixels_.begin());
  ++revision_;
  return true;
}

bool Texture2D::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  // The size test runs first and stops the expression, so a negative side never reaches the casts,
  // which would turn it into a huge unsigned number. 0 x 0 is refused here as well.
  if (!SizeAcceptable(width, height) ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel) {
    Log::Error("Texture2D: " + std::to_string(rgba.size()) + " bytes do not make a picture of " +
               SizeText(width, height) + "; texture unchanged");
    return false;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++revision_;
  return true;
}

}  // namespace engine
