#pragma once

#include <iosfwd>
#include <string>

#include "platform/math/Vector2.h"

namespace engine {

/// An axis-aligned 2D rectangle: position (x, y) of its minimum corner and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  /// Rectangle spanning the two corners (a negative size when max lies below min).
  static constexpr Rect MinMaxRect(float x_min, float y_min, float x_max, float y_max) {
    return {x_min, y_min, x_max - x_min, y_max - y_min};
  }

  /// Edges: XMin is x and XMax is x + width, even for a negative width (then XMax < XMin).
  constexpr float XMin() const { return x; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMin() const { return y; }
  constexpr float YMax() const { return y + height; }
  /// Moving one edge keeps the opposite edge where it is.
  void SetXMin(float value);
  void SetXMax(float value);
  void SetYMin(float value);
  void SetYMax(float value);

  constexpr Vector2 Position() const { return {x, y}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 Min() const { return {XMin(), YMin()}; }
  constexpr Vector2 Max() const { return {XMax(), YMax()}; }
  void SetPosition(const Vector2& position) { x = position.x, y = position.y; }
  void SetSize(const Vector2& size) { width = size.x, height = size.y; }
  /// Moves the rectangle so its centre lies at center; the size is kept.
  void SetCenter(const Vector2& center);

  /// Point within [min, max) on both axes; never true for a negative size.
  bool Contains(const Vector2& point) const;
  /// The interiors overlap (touching edges do not count).
  bool Overlaps(const Rect& other) const;

  /// Text "(x:.., y:.., width:.., height:..)" with two decimals.
  std::string ToString() const;

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r);

}  // namespace engine
