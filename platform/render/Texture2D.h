#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/Texture.h"

namespace engine {

/// A picture in memory: width x height pixels of RGBA, 8 bits per channel. Rows are stored
/// bottom row first, so pixel (x, y) sits at texture coordinate (x / width, y / height).
class Texture2D : public Texture {
 public:
  /// Largest width or height LoadImage accepts, pixels.
  static constexpr int kMaxDimension = 8192;
  /// Largest decoded size LoadImage accepts, bytes (RGBA8).
  static constexpr std::size_t kMaxDecodedBytes = std::size_t{256} * 1024 * 1024;
  static constexpr int kBytesPerPixel = 4;

  /// An empty texture (0 x 0).
  Texture2D() = default;
  /// A width x height texture of transparent black; negative or oversized values read as
  /// 0 (a programmer error, logged).
  Texture2D(int width, int height);
  /// A width x height texture that takes rgba (bottom row first) as its pixels without a
  /// copy; empty (logged) unless rgba holds exactly width * height * 4 bytes of a valid size.
  Texture2D(int width, int height, std::vector<std::uint8_t> rgba);

  [[nodiscard]] int Width() const override { return width_; }
  [[nodiscard]] int Height() const override { return height_; }

  /// Replaces size and pixels by a PNG or JPEG picture. Untrusted bytes: a picture that is
  /// not PNG or JPEG, is damaged, or exceeds kMaxDimension or kMaxDecodedBytes leaves the
  /// texture unchanged, logs why and returns false.
  [[nodiscard]] bool LoadImage(std::span<const std::uint8_t> encoded);

  /// RGBA bytes, Width() * Height() * 4 of them, bottom row first.
  std::span<const std::uint8_t> Pixels() const { return pixels_; }
  /// The four channels of pixel (x, y); coordinates outside the texture are clamped to
  /// its edge, and an empty texture reads as transparent black.
  [[nodiscard]] std::uint32_t GetPixelRgba(int x, int y) const;
  /// Sets pixel (x, y) from 0xRRGGBBAA; outside the texture nothing happens.
  void SetPixelRgba(int x, int y, std::uint32_t rgba);
  /// Replaces all pixels; false (nothing changed) unless the span holds exactly
  /// Width() * Height() * 4 bytes.
  [[nodiscard]] bool SetPixels(std::span<const std::uint8_t> rgba);
  /// Replaces size and pixels by rgba (bottom row first) without a copy; false (nothing
  /// changed, logged) unless rgba holds exactly width * height * 4 bytes of a valid size.
  [[nodiscard]] bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

  /// Grows with every change of size or pixels, so a back end knows when to upload again.
  [[nodiscard]] std::uint64_t Revision() const { return revision_; }

 private:
  std::size_t Offset(int x, int y) const;

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
