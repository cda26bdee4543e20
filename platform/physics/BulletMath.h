#pragma once

// Internal to the physics module: conversions between our math types and Bullet's. Both
// use the same formulas (a rotation of +90 degrees about y takes +z to +x in either), so
// values carry over component by component.

#include <LinearMath/btTransform.h>

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

struct BulletMath {
  BulletMath() = delete;

  static btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
  static Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
  static btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
  static Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
  static btTransform Pose(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation.Normalized()), ToBt(position));
  }
  static bool IsFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
  }
  static bool IsFinite(const btTransform& t) {
    return IsFinite(t.getOrigin()) && IsFinite(t.getBasis().getRow(0)) && IsFinite(t.getBasis().getRow(1)) &&
           IsFinite(t.getBasis().getRow(2));
  }
  static bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  }
};

}  // namespace engine
