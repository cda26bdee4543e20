#pragma once

#include "persistence/serialization/RecordType.h"

/// Rotation: "x", "y", "z", "w" and "eulerAngles"; all are read, and the rotation is rebuilt from the Euler
/// angles alone (degrees; Z, then X, then Y).
class QuaternionSurrogate final : public RecordSurrogate<engine::Quaternion> {
 public:
  void GetObjectData(const engine::Quaternion& value, MemberStore& store) const override;
  void SetObjectData(engine::Quaternion& value, MemberReader& members) const override;
};
