#pragma once

#include "persistence/serialization/RecordType.h"

/// 4-vector: "x", "y", "z", "w".
class Vector4Surrogate final : public RecordSurrogate<engine::Vector4> {
 public:
  void GetObjectData(const engine::Vector4& value, MemberStore& store) const override;
  void SetObjectData(engine::Vector4& value, MemberReader& members) const override;
};
