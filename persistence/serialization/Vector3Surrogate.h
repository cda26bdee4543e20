#pragma once

#include "persistence/serialization/RecordType.h"

/// 3-vector: "x", "y", "z".
class Vector3Surrogate final : public RecordSurrogate<engine::Vector3> {
 public:
  void GetObjectData(const engine::Vector3& value, MemberStore& store) const override;
  void SetObjectData(engine::Vector3& value, MemberReader& members) const override;
};
