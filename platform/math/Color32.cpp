/*
 * Converts float colours to four 8-bit channels, blends them and prints them; conversion rounds to
 * the nearest step, while blending truncates.
 */
#include "platform/math/Color32.h"

#include <cstdio>
#include <ostream>

namespace engine {

namespace {

std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

// The difference is taken as int, so fading downwards works: 200 to 100 at 0.25 gives 175.
std::uint8_t LerpByte(std::uint8_t from, std::uint8_t to, float t) {
  // Truncation, not rounding: the engine's 8-bit lerp has always dropped the fraction.
  return static_cast<std::uint8_t>(static_cast<float>(from) + static_cast<float>(to - from) * t);
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(const Color32& from, const Color32& to, float t) {
  // Clamping t keeps each blend between its two ends, so the cast back to a byte stays in range.
  t = Mathf::Clamp01(t);
  return {LerpByte(from.r, to.r, t), LerpByte(from.g, to.g, t), LerpByte(from.b, to.b, t),
          LerpByte(from.a, to.a, t)};
}

std::string Color32::ToString() const {
  char text[64];
  std::snprintf(text, sizeof text, "RGBA(%u, %u, %u, %u)", unsigned{r}, unsigned{g}, unsigned{b},
                unsigned{a});
  return text;
}

std::ostream& operator<<(std::ostream& out, const Color32& c) {
  return out << c.ToString();
}

}  // namespace engine
