#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/BrakingCond.h"

/// Reads braking conditions of old teaching files, whose two prompts may be inline texts.
class BrakingCondSurrogate final : public RecordSurrogate<BrakingCond> {
 public:
  void GetObjectData(const BrakingCond& value, MemberStore& store) const override;
  void SetObjectData(BrakingCond& value, MemberReader& members) const override;
};
