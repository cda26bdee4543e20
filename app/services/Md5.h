#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

/// MD5 digest (RFC 1321) fed in pieces; used to compare downloaded files, not for security.
class Md5 {
 public:
  Md5();
  void Update(std::span<const std::uint8_t> bytes);
  /// The digest as 32 lower-case hexadecimal digits; the object is spent afterwards.
  [[nodiscard]] std::string FinishHex();

 private:
  void Transform(const std::uint8_t* block);

  std::array<std::uint32_t, 4> state_;
  std::array<std::uint8_t, 64> buffer_{};
  std::uint64_t length_ = 0;
};
