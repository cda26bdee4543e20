/*
 * Moves edges, tests points and overlap, and prints a rectangle stored as corner and size, so the
 * far edges are derived as x + width and y + height.
 */
#include "platform/math/Rect.h"

#include <cstdio>
#include <ostream>

namespace engine {

void Rect::SetXMin(float value) {
  // Read before x changes, since the right edge is derived from x.
  const float old_max = x + width;
  x = value;
  width = old_max - x;
}

void Rect::SetXMax(float value) {
  // A value left of x leaves a negative width, which Contains never matches.
  width = value - x;
}

void Rect::SetYMin(float value) {
  const float old_max = y + height;
  y = value;
  height = old_max - y;
}

void Rect::SetYMax(float value) {
  height = value - y;
}

void Rect::SetCenter(const Vector2& center) {
  x = center.x - width * 0.5f;
  y = center.y - height * 0.5f;
}

bool Rect::Contains(const Vector2& point) const {
  return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
}

bool Rect::Overlaps(const Rect& other) const {
  return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
}

std::string Rect::ToString() const {
  char text[128];
  std::snprintf(text, sizeof text, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", x, y, width, height);
  return text;
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << r.ToString();
}

}  // namespace engine
