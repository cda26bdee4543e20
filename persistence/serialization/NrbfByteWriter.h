/*
 * Builds a stream in memory by appending to one byte vector. Numbers wider than a byte pass
 * through Fixed, while strings and characters are built from U8 and Raw. The result is read
 * through Bytes or moved out with Take.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "persistence/serialization/NrbfFormat.h"

/// Little-endian output buffer of the stream writer.
class NrbfByteWriter {
 public:
  void U8(std::uint8_t value) { bytes_.push_back(value); }
  void Record(NrbfRecordType type) { U8(static_cast<std::uint8_t>(type)); }
  void I16(std::int16_t value) { Fixed(value); }
  void U16(std::uint16_t value) { Fixed(value); }
  void I32(std::int32_t value) { Fixed(value); }
  void U32(std::uint32_t value) { Fixed(value); }
  void I64(std::int64_t value) { Fixed(value); }
  void U64(std::uint64_t value) { Fixed(value); }
  // Writes the bit pattern, not a converted number: 1.0f becomes 00 00 80 3F.
  void F32(float value) { Fixed(std::bit_cast<std::uint32_t>(value)); }
  void F64(double value) { Fixed(std::bit_cast<std::uint64_t>(value)); }
  /// Length-prefixed UTF-8 string; the caller keeps it below 2^31 bytes.
  void String(std::string_view text);
  /// One character as UTF-8.
  void Char(char32_t code);
  // Appends without a length prefix. `data` must not point into this buffer, because the insert
  // may reallocate it.
  void Raw(const void* data, std::size_t size) {
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), begin, begin + size);
  }

  [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  // Leaves the buffer moved-from, so call it once, after the last write.
  [[nodiscard]] std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  template <class T>
  void Fixed(T value) {
    static_assert(std::endian::native == std::endian::little, "the stream is little-endian");
    std::uint8_t buffer[sizeof(T)];
    std::memcpy(buffer, &value, sizeof(T));
    bytes_.insert(bytes_.end(), buffer, buffer + sizeof(T));
  }

  std::vector<std::uint8_t> bytes_;
};
