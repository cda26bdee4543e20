#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

/// Checks run on PNG and JPEG bytes before the packaged decoder sees them, for damage it
/// does not survive by itself: a JPEG huffman table with more than 256 codes (it writes
/// past its tables), a PNG chunk longer than the file (it reserves the claimed size first)
/// and an empty PNG data chunk (it copies from a null buffer). Other bytes pass unchanged;
/// the decoder refuses ordinary damage on its own.
class ImageFileGuard {
 public:
  ImageFileGuard() = delete;

  /// Why the bytes must not be decoded; empty when they may.
  [[nodiscard]] static std::string_view Refusal(std::span<const std::uint8_t> bytes);
  /// The bytes without the empty PNG data chunks (valid, but mishandled by the decoder);
  /// none when there are none to drop.
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> WithoutEmptyPngData(
      std::span<const std::uint8_t> bytes);

 private:
  [[nodiscard]] static bool JpegHuffmanTablesFit(std::span<const std::uint8_t> bytes);
  [[nodiscard]] static bool PngChunksFit(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
