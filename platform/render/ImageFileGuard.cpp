#include "platform/render/ImageFileGuard.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kPngEnd = 0x49454E44;   // "IEND"
constexpr std::uint32_t kPngData = 0x49444154;  // "IDAT"
constexpr std::size_t kPngChunkOverhead = 12;   // length, type, checksum

bool IsPng(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kPngSignature.size() &&
         std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

bool IsJpeg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

std::uint32_t ReadBigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

/// Calls visit(offset, length, type) for each PNG chunk header up to and including the end
/// chunk; stops early when visit returns false or the file runs out.
template <class Visit>
void ForEachPngChunk(std::span<const std::uint8_t> bytes, Visit&& visit) {
  for (std::size_t at = kPngSignature.size(); at + 8 <= bytes.size();) {
    const std::uint32_t length = ReadBigEndian32(bytes, at);
    const std::uint32_t type = ReadBigEndian32(bytes, at + 4);
    if (!visit(at, length, type) || type == kPngEnd) return;
    if (length > bytes.size() - at) return;
    at += kPngChunkOverhead + length;
  }
}

bool IsRestartMarker(std::uint8_t marker) {
  return marker >= 0xD0 && marker <= 0xD7;
}

/// Markers the decoder reads a length-prefixed segment for; any other marker (apart from
/// the end of image) makes it give up, so nothing after one can reach its tables.
bool IsSegmentMarker(std::uint8_t marker) {
  return marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC4 || marker == 0xDA ||
         marker == 0xDB || marker == 0xDC || marker == 0xDD || marker == 0xFE ||
         (marker >= 0xE0 && marker <= 0xEF);
}

}  // namespace

std::string_view ImageFileGuard::Refusal(std::span<const std::uint8_t> bytes) {
  if (IsJpeg(bytes) && !JpegHuffmanTablesFit(bytes)) return "JPEG huffman table with more than 256 codes";
  if (IsPng(bytes) && !PngChunksFit(bytes)) return "PNG chunk longer than the file";
  return {};
}

std::optional<std::vector<std::uint8_t>> ImageFileGuard::WithoutEmptyPngData(
    std::span<const std::uint8_t> bytes) {
  if (!IsPng(bytes)) return std::nullopt;
  std::vector<std::size_t> empty_data_chunks;
  ForEachPngChunk(bytes, [&](std::size_t at, std::uint32_t length, std::uint32_t type) {
    if (type == kPngData && length == 0) empty_data_chunks.push_back(at);
    return true;
  });
  if (empty_data_chunks.empty()) return std::nullopt;
  std::vector<std::uint8_t> cleaned;
  cleaned.reserve(bytes.size());
  std::size_t from = 0;
  for (const std::size_t chunk : empty_data_chunks) {
    cleaned.insert(cleaned.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
                   bytes.begin() + static_cast<std::ptrdiff_t>(chunk));
    from = std::min(chunk + kPngChunkOverhead, bytes.size());
  }
  cleaned.insert(cleaned.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
  return cleaned;
}

bool ImageFileGuard::PngChunksFit(std::span<const std::uint8_t> bytes) {
  bool fit = true;
  ForEachPngChunk(bytes, [&](std::size_t at, std::uint32_t length, std::uint32_t type) {
    // The end chunk's contents are never read, so a file cut right after it still decodes.
    if (type != kPngEnd && length > bytes.size() - (at + 8)) fit = false;
    return fit;
  });
  return fit;
}

bool ImageFileGuard::JpegHuffmanTablesFit(std::span<const std::uint8_t> bytes) {
  // Walks the segments the way the decoder does (resynchronising on stray bytes, skipping
  // fill bytes and entropy-coded data) and reads each huffman table as it would. Where the
  // decoder would stop with an error, so does the walk: nothing beyond can harm it.
  constexpr int kMaxCodes = 256;
  const auto byte_at = [&bytes](std::size_t i) -> int { return i < bytes.size() ? bytes[i] : 0; };
  std::size_t at = 2;
  while (true) {
    while (at < bytes.size() && bytes[at] != 0xFF) ++at;
    while (at < bytes.size() && bytes[at] == 0xFF) ++at;
    if (at >= bytes.size()) return true;
    const std::uint8_t marker = bytes[at++];
    if (!IsSegmentMarker(marker)) return true;
    if (at + 2 > bytes.size()) return true;
    const std::size_t length = (std::size_t{bytes[at]} << 8) | bytes[at + 1];
    if (length < 2) return true;
    if (marker == 0xC4) {
      long long remaining = static_cast<long long>(length) - 2;
      std::size_t table = at + 2;
      while (remaining > 0) {
        const int classes = byte_at(table);
        if ((classes >> 4) > 1 || (classes & 15) > 3) return true;  // refused by the decoder first
        int codes = 0;
        for (std::size_t i = 1; i <= 16; ++i) codes += byte_at(table + i);
        if (codes > kMaxCodes) return false;
        table += 17 + static_cast<std::size_t>(codes);
        remaining -= 17 + codes;
      }
      if (remaining != 0) return true;
    }
    at += length;
    if (marker != 0xDA) continue;
    // Entropy-coded data: 0xFF (0xFF...) 0x00 is a data byte and restart markers belong to
    // the scan; any other marker ends it.
    while (at < bytes.size()) {
      if (bytes[at] != 0xFF) {
        ++at;
        continue;
      }
      std::size_t next = at + 1;
      while (next < bytes.size() && bytes[next] == 0xFF) ++next;
      if (next >= bytes.size()) return true;
      if (bytes[next] != 0x00 && !IsRestartMarker(bytes[next])) break;
      at = next + 1;
    }
  }
}

}  // namespace engine
