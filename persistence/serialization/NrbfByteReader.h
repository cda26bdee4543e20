#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "persistence/serialization/SerializationError.h"

/// Bounds-checked little-endian cursor over a stream's bytes. Every read that would pass the
/// end throws `SerializationError` ("truncated stream") instead of reading past it.
class NrbfByteReader {
 public:
  explicit NrbfByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  [[nodiscard]] std::size_t Position() const { return position_; }
  [[nodiscard]] std::size_t Remaining() const { return bytes_.size() - position_; }
  [[nodiscard]] bool AtEnd() const { return position_ == bytes_.size(); }

  std::uint8_t U8() {
    Need(1);
    return bytes_[position_++];
  }
  std::int16_t I16() { return Fixed<std::int16_t>(); }
  std::uint16_t U16() { return Fixed<std::uint16_t>(); }
  std::int32_t I32() { return Fixed<std::int32_t>(); }
  std::uint32_t U32() { return Fixed<std::uint32_t>(); }
  std::int64_t I64() { return Fixed<std::int64_t>(); }
  std::uint64_t U64() { return Fixed<std::uint64_t>(); }
  float F32() { return std::bit_cast<float>(Fixed<std::uint32_t>()); }
  double F64() { return std::bit_cast<double>(Fixed<std::uint64_t>()); }

  /// A 32-bit count that must not be negative.
  std::int32_t Count(std::string_view what);
  /// Length-prefixed UTF-8 string (7-bit encoded length); returned as a view of the buffer.
  std::string_view String();
  /// Offset of the next length-prefixed string's bytes, and its length; advances past it.
  std::pair<std::size_t, std::size_t> StringSpan();
  /// One UTF-8 encoded character; returns its code point.
  std::uint32_t Char();
  /// Skips n bytes that must be present.
  void Skip(std::size_t n) {
    Need(n);
    position_ += n;
  }

  /// Throws a `SerializationError` located at the current position.
  [[noreturn]] void Fail(const std::string& message) const;

 private:
  void Need(std::size_t n) const {
    if (n > Remaining())
      Fail("truncated stream: " + std::to_string(n) + " bytes needed, " + std::to_string(Remaining()) +
           " left");
  }
  template <class T>
  T Fixed() {
    static_assert(std::endian::native == std::endian::little, "the stream is little-endian");
    Need(sizeof(T));
    T value;
    std::memcpy(&value, bytes_.data() + position_, sizeof(T));
    position_ += sizeof(T);
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};
