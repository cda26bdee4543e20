// Fuzz target of the picture decoder: arbitrary bytes as a downloaded PNG or JPEG. A picture
// that decodes must have exactly the pixels its size calls for.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/render/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Smaller than the texture's limits, so that the fuzzer spends its time on parsing rather
  // than on filling huge pictures; the size checks are the same code.
  const engine::ImageDecoder::Limits limits{.max_dimension = 2048, .max_rgba_bytes = 16u << 20};
  const auto result = engine::ImageDecoder::Decode(std::span(data, size), limits);
  if (result.failure == engine::ImageDecoder::Failure::kNone) {
    const auto& image = result.image;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
      __builtin_trap();
    }
  } else if (result.reason.empty() || !result.image.rgba.empty()) {
    __builtin_trap();
  }
  return 0;
}
