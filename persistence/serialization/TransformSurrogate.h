#pragma once

#include "persistence/serialization/LocalTransform.h"
#include "persistence/serialization/RecordType.h"

/// Reads the placement component: "position", "rotation" (local Euler angles, degrees) and "scale", as a
/// LocalTransform.
class TransformSurrogate final : public RecordSurrogate<LocalTransform> {
 public:
  void GetObjectData(const LocalTransform& value, MemberStore& store) const override;
  void SetObjectData(LocalTransform& value, MemberReader& members) const override;
};
