/*
 * Computes an MD5 digest from input of any length given in pieces. Update gathers bytes into
 * 64-byte blocks and Transform mixes each full block into state_; length_ counts the bytes and,
 * modulo 64, also tells how full buffer_ is. FinishHex sends its padding through Update, which
 * changes the state, so an object yields one digest.
 */
#include "app/services/Md5.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::array<std::uint32_t, 64> kSines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr std::array<int, 64> kShifts = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                         5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                         4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                         6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// bits must lie between 1 and 31, since a shift by 32 is undefined; kShifts holds 4 to 23.
std::uint32_t RotateLeft(std::uint32_t value, int bits) {
  return (value << bits) | (value >> (32 - bits));
}

}  // namespace

Md5::Md5() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void Md5::Transform(const std::uint8_t* block) {
  std::array<std::uint32_t, 16> words;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Words are assembled lowest byte first, so the result does not depend on the machine's byte
    // order or on the alignment of block.
    words[i] = static_cast<std::uint32_t>(block[i * 4]) |
               (static_cast<std::uint32_t>(block[i * 4 + 1]) << 8) |
               (static_cast<std::uint32_t>(block[i * 4 + 2]) << 16) |
               (static_cast<std::uint32_t>(block[i * 4 + 3]) << 24);
  }
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (std::size_t i = 0; i < 64; ++i) {
    std::uint32_t mixed = 0;
    std::size_t word = 0;
    if (i < 16) {
      mixed = (b & c) | (~b & d);
      word = i;
    } else if (i < 32) {
      mixed = (d & b) | (~d & c);
      word = (5 * i + 1) % 16;
    } else if (i < 48) {
      mixed = b ^ c ^ d;
      word = (3 * i + 5) % 16;
    } else {
      mixed = c ^ (b | ~d);
      word = (7 * i) % 16;
    }
    // c is saved before it is overwritten, and a is replaced only after the new b has used its old
    // value.
    const std::uint32_t next_d = c;
    c = b;
    b = b + RotateLeft(a + mixed + kSines[i] + words[word], kShifts[i]);
    a = d;
    d = next_d;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

// With 60 bytes held and 10 arriving, 4 complete the block, Transform runs, and the other 6 go to
// the front of the buffer.
void Md5::Update(std::span<const std::uint8_t> bytes) {
  std::size_t used = static_cast<std::size_t>(length_ % 64);
  length_ += bytes.size();
  std::size_t offset = 0;
  if (used > 0) {
    const std::size_t take = std::min(bytes.size(), 64 - used);
    std::memcpy(buffer_.data() + used, bytes.data(), take);
    offset = take;
    used += take;
    if (used < 64) return;
    Transform(buffer_.data());
  }
  for (; offset + 64 <= bytes.size(); offset += 64) Transform(bytes.data() + offset);
  if (offset < bytes.size()) std::memcpy(buffer_.data(), bytes.data() + offset, bytes.size() - offset);
}

std::string Md5::FinishHex() {
  // Taken before padding, because Update adds the padding to length_.
  const std::uint64_t bit_length = length_ * 8;
  std::array<std::uint8_t, 72> padding{};
  padding[0] = 0x80;
  const std::size_t used = static_cast<std::size_t>(length_ % 64);
  // Pads to 56 modulo 64, leaving 8 bytes for the length: 3 used bytes need 53, 60 need 60. The
  // result is 1 to 64, so the 0x80 byte always fits.
  const std::size_t pad = used < 56 ? 56 - used : 120 - used;
  Update(std::span<const std::uint8_t>(padding.data(), pad));
  std::array<std::uint8_t, 8> length_bytes;
  for (std::size_t i = 0; i < 8; ++i) length_bytes[i] = static_cast<std::uint8_t>(bit_length >> (8 * i));
  Update(length_bytes);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(32);
  for (const std::uint32_t word : state_) {
    for (int byte = 0; byte < 4; ++byte) {
      // Lowest byte first: the word 0x67452301 would print as "01234567".
      const auto value = static_cast<std::uint8_t>(word >> (8 * byte));
      hex += kDigits[value >> 4];
      hex += kDigits[value & 0x0f];
    }
  }
  return hex;
}
