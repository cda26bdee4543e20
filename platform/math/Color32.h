#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/math/Color.h"

namespace engine {

/// An RGBA colour of 8-bit channels, as stored in textures and vertex colours.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}
  /// Each channel clamped to 0..1, scaled by 255 and rounded (explicit: it loses precision).
  explicit Color32(const Color& c);
  /// Each channel divided by 255.
  constexpr operator Color() const {  // NOLINT: lossless, so implicit
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  /// Channel-wise interpolation with t clamped to [0, 1], truncated to integers.
  static Color32 Lerp(const Color32& from, const Color32& to, float t);

  /// Text "RGBA(r, g, b, a)".
  std::string ToString() const;

  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

std::ostream& operator<<(std::ostream& out, const Color32& c);

}  // namespace engine
