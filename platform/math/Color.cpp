/*
 * Blends colours and converts them to and from text. ParseHtml sends text starting with '#' to
 * ParseHex and looks up the rest in a fixed name table, giving none on failure instead of a
 * default colour. Going the other way, the HTML writers pass channels through ToByte, while
 * ToString prints the raw floats.
 */
#include "platform/math/Color.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <ostream>

namespace engine {

namespace {

// rgba holds red in the top byte and alpha in the lowest, the order FromRgba unpacks.
struct NamedColor {
  std::string_view name;
  std::uint32_t rgba;
};

// The colour names rich-text tags accept, with their HTML values.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"aqua", 0x00FFFFFF},   {"black", 0x000000FF},     {"blue", 0x0000FFFF},    {"brown", 0xA52A2AFF},
    {"cyan", 0x00FFFFFF},   {"darkblue", 0x0000A0FF},  {"fuchsia", 0xFF00FFFF}, {"green", 0x008000FF},
    {"grey", 0x808080FF},   {"lightblue", 0xADD8E6FF}, {"lime", 0x00FF00FF},    {"magenta", 0xFF00FFFF},
    {"maroon", 0x800000FF}, {"navy", 0x000080FF},      {"olive", 0x808000FF},   {"orange", 0xFFA500FF},
    {"purple", 0x800080FF}, {"red", 0xFF0000FF},       {"silver", 0xC0C0C0FF},  {"teal", 0x008080FF},
    {"white", 0xFFFFFFFF},  {"yellow", 0xFFFF00FF},
}};

// Returns -1 for a character that is not a hex digit; ParseHex tests for a negative value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Changes only A to Z, so the result does not depend on the C locale.
char ToLowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The equal lengths also keep the index into b within range below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  return true;
}

Color FromRgba(std::uint32_t rgba) {
  return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
}

std::optional<Color> ParseHex(std::string_view digits) {
  const std::size_t count = digits.size();
  // The length alone picks the form: 3 or 4 digits give one per channel, 6 or 8 give two.
  if (count != 3 && count != 4 && count != 6 && count != 8) return std::nullopt;
  const bool short_form = count <= 4;
  // Alpha starts at 255, so the forms without an alpha digit come out opaque.
  std::array<int, 4> channels{0, 0, 0, 255};
  const std::size_t channel_count = short_form ? count : count / 2;
  for (std::size_t channel = 0; channel < channel_count; ++channel) {
    if (short_form) {
      const int d = HexDigit(digits[channel]);
      if (d < 0) return std::nullopt;
      // Multiplying by 17 repeats the digit, as d * 16 + d: "F80" gives 255, 136, 0.
      channels[channel] = d * 17;  // "F" stands for "FF"
    } else {
      const int hi = HexDigit(digits[channel * 2]);
      const int lo = HexDigit(digits[channel * 2 + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channels[channel] = hi * 16 + lo;
    }
  }
  return Color{channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
}

// Clamping before scaling keeps the result in 0..255, so "%02X" prints exactly two digits and the
// fixed buffers below are large enough.
int ToByte(float channel) {
  return Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f);
}

}  // namespace

Color Color::Lerp(const Color& from, const Color& to, float t) {
  return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

std::optional<Color> Color::ParseHtml(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') return ParseHex(text.substr(1));
  // The whole text must match a name apart from case; surrounding spaces are not trimmed.
  for (const NamedColor& named : kNamedColors)
    if (EqualsIgnoreCase(text, named.name)) return FromRgba(named.rgba);
  return std::nullopt;
}

std::string Color::ToHtmlRgb() const {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b));
  return text;
}

std::string Color::ToHtmlRgba() const {
  char text[12];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
  return text;
}

std::string Color::ToString() const {
  char text[128];
  // Channels are not clamped here, so out-of-range values stay visible in the text.
  std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
  return text;
}

// The tolerance is an absolute difference and inclusive; a NaN channel fails the comparison.
bool Color::Approximately(const Color& x, const Color& y, float tolerance) {
  return std::fabs(x.r - y.r) <= tolerance && std::fabs(x.g - y.g) <= tolerance &&
         std::fabs(x.b - y.b) <= tolerance && std::fabs(x.a - y.a) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
  return out << c.ToString();
}

}  // namespace engine
