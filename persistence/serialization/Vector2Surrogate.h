#pragma once

#include "persistence/serialization/RecordType.h"

/// 2-vector: "x", "y".
class Vector2Surrogate final : public RecordSurrogate<engine::Vector2> {
 public:
  void GetObjectData(const engine::Vector2& value, MemberStore& store) const override;
  void SetObjectData(engine::Vector2& value, MemberReader& members) const override;
};
