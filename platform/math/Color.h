#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/Mathf.h"

namespace engine {

/// A linear RGBA colour of floats, nominally 0..1 per channel.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static const Color kWhite;
  static const Color kBlack;
  static const Color kRed;
  static const Color kGreen;
  static const Color kBlue;
  /// The engine's yellow, (1, 0.92, 0.016), not pure (1, 1, 0).
  static const Color kYellow;
  static const Color kCyan;
  static const Color kMagenta;
  static const Color kGray;
  static const Color kClear;

  /// The same colour with alpha replaced.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  /// Perceived brightness (Rec. 601 weights).
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

  /// Channel-wise a + (b - a) * t with t clamped to [0, 1].
  static Color Lerp(const Color& from, const Color& to, float t);
  static Color LerpUnclamped(const Color& from, const Color& to, float t);

  /// Parses an HTML colour as rich-text colour tags write it: "#RGB", "#RGBA", "#RRGGBB",
  /// "#RRGGBBAA" (hex digits of either case), or a colour name ("red", "orange", ...).
  /// Missing alpha is opaque. Anything else gives none.
  static std::optional<Color> ParseHtml(std::string_view text);
  /// Upper-case hex "RRGGBB" without '#', channels clamped to 0..1 and rounded.
  std::string ToHtmlRgb() const;
  /// Upper-case hex "RRGGBBAA" without '#'.
  std::string ToHtmlRgba() const;

  /// Text "RGBA(r, g, b, a)" with three decimals.
  std::string ToString() const;

  friend constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
  }
  friend constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
  }
  /// Channel-wise product (tinting).
  friend constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  friend constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
  friend constexpr Color operator*(float s, const Color& c) { return c * s; }
  friend constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
  /// Exact comparison; see Approximately.
  friend constexpr bool operator==(const Color&, const Color&) = default;
  /// Every channel within tolerance.
  static bool Approximately(const Color& x, const Color& y, float tolerance = 1e-4f);
};

inline constexpr Color Color::kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::kBlue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::kYellow{1.0f, 0.921568632f, 0.0156862754f, 1.0f};
inline constexpr Color Color::kCyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::kGray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::kClear{0.0f, 0.0f, 0.0f, 0.0f};

std::ostream& operator<<(std::ostream& out, const Color& c);

}  // namespace engine
