#include "platform/render/Texture2D.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include "platform/base/Log.h"
#include "platform/render/ImageFileGuard.h"

// stb is compiled here and nowhere else. Static linkage keeps its symbols out of the way of
// any other copy in the process; only the two formats school packages carry are built in,
// which also keeps the decoder surface that sees downloaded bytes small.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
// stb's internal consistency checks abort the process on some damaged JPEGs; damaged input
// must give a refusal instead, as it does with the checks compiled out.
#define STBI_ASSERT(condition) ((void)0)
// A backstop only: set above our own limit so that the header check below, with its
// clearer message, is what normally refuses an oversized picture.
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

static_assert(STBI_MAX_DIMENSIONS >= Texture2D::kMaxDimension);

struct StbiPixels {
  stbi_uc* data = nullptr;
  ~StbiPixels() { stbi_image_free(data); }
};

bool SizeAcceptable(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (width > Texture2D::kMaxDimension || height > Texture2D::kMaxDimension) return false;
  const std::size_t bytes =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Texture2D::kBytesPerPixel;
  return bytes <= Texture2D::kMaxDecodedBytes;
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

Texture2D::Texture2D(int width, int height) {
  if (width == 0 && height == 0) return;
  if (!SizeAcceptable(width, height)) {
    Log::Error("Texture2D: size " + SizeText(width, height) + " is out of range; texture left empty");
    return;
  }
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel, 0);
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> encoded) {
  if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) {
    Log::Warning(std::string("Texture2D::LoadImage: ") +
                 (encoded.empty() ? "no image data" : "file over 2 GiB") + "; texture unchanged");
    return false;
  }
  if (const std::string_view refusal = ImageFileGuard::Refusal(encoded); !refusal.empty()) {
    Log::Warning("Texture2D::LoadImage: damaged picture (" + std::string(refusal) + "); texture unchanged");
    return false;
  }
  const std::optional<std::vector<std::uint8_t>> cleaned = ImageFileGuard::WithoutEmptyPngData(encoded);
  if (cleaned) encoded = *cleaned;
  const int length = static_cast<int>(encoded.size());
  // The header is read first so an oversized picture is refused before any pixel memory
  // is allocated for it.
  int width = 0;
  int height = 0;
  int channels = 0;
  if (stbi_info_from_memory(encoded.data(), length, &width, &height, &channels) == 0) {
    Log::Warning(std::string("Texture2D::LoadImage: not a readable PNG or JPEG picture (") +
                 stbi_failure_reason() + "); texture unchanged");
    return false;
  }
  if (!SizeAcceptable(width, height)) {
    Log::Warning("Texture2D::LoadImage: picture of " + SizeText(width, height) + " exceeds the limit of " +
                 SizeText(kMaxDimension, kMaxDimension) + "; texture unchanged");
    return false;
  }
  StbiPixels decoded;
  decoded.data = stbi_load_from_memory(encoded.data(), length, &width, &height, &channels, kBytesPerPixel);
  if (decoded.data == nullptr || !SizeAcceptable(width, height)) {
    Log::Warning(std::string("Texture2D::LoadImage: damaged picture (") +
                 (decoded.data == nullptr ? stbi_failure_reason() : "size changed while decoding") +
                 "); texture unchanged");
    return false;
  }
  // stb delivers the top row first; the texture keeps the bottom row first.
  const std::size_t row_bytes = static_cast<std::size_t>(width) * kBytesPerPixel;
  std::vector<std::uint8_t> pixels(row_bytes * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    const stbi_uc* source = decoded.data + static_cast<std::size_t>(height - 1 - row) * row_bytes;
    std::memcpy(pixels.data() + static_cast<std::size_t>(row) * row_bytes, source, row_bytes);
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  return true;
}

std::size_t Texture2D::Offset(int x, int y) const {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
         kBytesPerPixel;
}

std::uint32_t Texture2D::GetPixelRgba(int x, int y) const {
  if (width_ == 0 || height_ == 0) return 0;
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = pixels_.data() + Offset(x, y);
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void Texture2D::SetPixelRgba(int x, int y, std::uint32_t rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = pixels_.data() + Offset(x, y);
  p[0] = static_cast<std::uint8_t>(rgba >> 24);
  p[1] = static_cast<std::uint8_t>(rgba >> 16);
  p[2] = static_cast<std::uint8_t>(rgba >> 8);
  p[3] = static_cast<std::uint8_t>(rgba);
}

bool Texture2D::SetPixels(std::span<const std::uint8_t> rgba) {
  if (rgba.size() != pixels_.size()) {
    Log::Error("Texture2D::SetPixels: " + std::to_string(rgba.size()) + " bytes given, " +
               std::to_string(pixels_.size()) + " expected");
    return false;
  }
  std::copy(rgba.begin(), rgba.end(), pixels_.begin());
  return true;
}

}  // namespace engine
