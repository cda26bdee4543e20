#pragma once

#include "persistence/serialization/RecordType.h"

/// 4x4 matrix: "m00", "m10", ... "m33", column by column (first digit the row).
class Matrix4x4Surrogate final : public RecordSurrogate<engine::Matrix4x4> {
 public:
  void GetObjectData(const engine::Matrix4x4& value, MemberStore& store) const override;
  void SetObjectData(engine::Matrix4x4& value, MemberReader& members) const override;
};
