#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/LookingCond2.h"

/// Reads free-standing look points of old teaching files, whose prompt may be an inline text.
class LookingCond2Surrogate final : public RecordSurrogate<LookingCond2> {
 public:
  void GetObjectData(const LookingCond2& value, MemberStore& store) const override;
  void SetObjectData(LookingCond2& value, MemberReader& members) const override;
};
