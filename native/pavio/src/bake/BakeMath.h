#pragma once

#include <cmath>

#include "native/pavio/pavio_bake.h"

namespace pavio::bake {

/// Geometry is worked out in double and written out as float relative to an origin, so
/// neighbouring pieces baked from different origins still meet within a fraction of a millimetre.
struct V3 {
  double x = 0, y = 0, z = 0;

  friend V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
  friend V3 operator*(double s, V3 a) { return a * s; }
};

inline double Dot(V3 a, V3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(V3 a) {
  return std::sqrt(Dot(a, a));
}
inline V3 Normalized(V3 a, V3 fallback = {0, 0, 1}) {
  const double len = Length(a);
  return len > 1e-12 ? a * (1.0 / len) : fallback;
}
inline V3 FromFloat(const PavioVector3& v) {
  return {v.x, v.y, v.z};
}
inline PavioVector3 ToFloat(V3 v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
/// The horizontal right of a forward direction (y up, right = (z, 0, -x)).
inline V3 RightOf(V3 forward) {
  return Normalized(V3{forward.z, 0.0, -forward.x}, V3{1, 0, 0});
}
inline bool Finite(double v) {
  return std::isfinite(v);
}
inline double Sanitised(float v, double fallback = 0.0) {
  return std::isfinite(v) ? v : fallback;
}

constexpr double kPi = 3.14159265358979323846;
constexpr V3 kUp{0, 1, 0};

}  // namespace pavio::bake
