#include "platform/base/Base64.h"

#include <array>
#include <cstring>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;
constexpr std::uint8_t kSpace = 0xFE;
constexpr std::uint8_t kPad = 0xFD;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) table[static_cast<unsigned char>(c)] = kSpace;
  table['='] = kPad;
  return table;
}

constexpr auto kDecode = MakeDecodeTable();

// The fast path looks each character of a quad up already shifted into place; anything
// outside the alphabet sets bit 24, so one test of the OR of the four rejects the quad.
constexpr std::uint32_t kNotSextet = 1u << 24;

constexpr std::array<std::uint32_t, 256> MakeShiftedTable(int shift) {
  std::array<std::uint32_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const std::uint8_t code = kDecode[static_cast<std::size_t>(c)];
    table[static_cast<std::size_t>(c)] = code < 64 ? std::uint32_t{code} << shift : kNotSextet;
  }
  return table;
}

constexpr auto kShift18 = MakeShiftedTable(18);
constexpr auto kShift12 = MakeShiftedTable(12);
constexpr auto kShift6 = MakeShiftedTable(6);
constexpr auto kShift0 = MakeShiftedTable(0);

/// The 24 bits of a quad of alphabet characters, or a value with kNotSextet set.
inline std::uint32_t QuadBits(const unsigned char* in) {
  return kShift18[in[0]] | kShift12[in[1]] | kShift6[in[2]] | kShift0[in[3]];
}

/// Writes the quad's three bytes as one four-byte store; the fourth byte is scratch that the
/// next quad (or the final resize) overwrites, so `write` needs one byte of slack.
inline void StoreQuad(std::uint8_t* write, std::uint32_t bits) {
  const std::uint32_t big_endian = __builtin_bswap32(bits << 8);
  std::memcpy(write, &big_endian, sizeof(big_endian));
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t v = bytes[i] << 16;
    if (rest == 2) v |= bytes[i + 1] << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Base64::Encode(std::string_view bytes) {
  return Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
  // Sized once for the longest result and cut to length at the end: no growth, no copies.
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  std::uint8_t* write = out.data();
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = in + text.size();
  std::uint32_t accumulator = 0;
  int sextets = 0;
  int padding = 0;
  while (in != end) {
    // Whole quads of alphabet characters take the fast path; white space, padding and
    // errors go one character at a time.
    if (sextets == 0 && padding == 0) {
      while (end - in >= 8) {
        const std::uint32_t first = QuadBits(in);
        const std::uint32_t second = QuadBits(in + 4);
        if (((first | second) & kNotSextet) != 0) break;
        StoreQuad(write, first);
        StoreQuad(write + 3, second);
        write += 6;
        in += 8;
      }
      if (end - in >= 4) {
        const std::uint32_t bits = QuadBits(in);
        if ((bits & kNotSextet) == 0) {
          StoreQuad(write, bits);
          write += 3;
          in += 4;
          continue;
        }
      }
      if (in == end) break;
    }
    const std::uint8_t code = kDecode[*in++];
    if (code == kSpace) continue;
    if (code == kInvalid) return std::nullopt;
    if (code == kPad) {
      ++padding;
      if (padding > 2) return std::nullopt;
      continue;
    }
    if (padding > 0) return std::nullopt;  // data after padding
    accumulator = (accumulator << 6) | code;
    if (++sextets == 4) {
      *write++ = static_cast<std::uint8_t>(accumulator >> 16);
      *write++ = static_cast<std::uint8_t>(accumulator >> 8);
      *write++ = static_cast<std::uint8_t>(accumulator);
      accumulator = 0;
      sextets = 0;
    }
  }
  // A final group of 2 or 3 sextets carries 1 or 2 bytes; its padding must complete the quad.
  if (sextets == 1) return std::nullopt;
  if (sextets == 0 && padding != 0) return std::nullopt;
  if (sextets > 0 && padding != 0 && sextets + padding != 4) return std::nullopt;
  if (sextets == 2) *write++ = static_cast<std::uint8_t>(accumulator >> 4);
  if (sextets == 3) {
    *write++ = static_cast<std::uint8_t>(accumulator >> 10);
    *write++ = static_cast<std::uint8_t>(accumulator >> 2);
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
  return out;
}

}  // namespace engine
