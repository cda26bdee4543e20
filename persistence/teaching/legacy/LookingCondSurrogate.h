#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/LookingCond.h"

/// Reads look points of steps of old teaching files, whose prompt may be an inline text.
class LookingCondSurrogate final : public RecordSurrogate<LookingCond> {
 public:
  void GetObjectData(const LookingCond& value, MemberStore& store) const override;
  void SetObjectData(LookingCond& value, MemberReader& members) const override;
};
