#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/LightenCond.h"

/// Reads lamp conditions of old teaching files, whose prompt may be an inline text.
class LightenCondSurrogate final : public RecordSurrogate<LightenCond> {
 public:
  void GetObjectData(const LightenCond& value, MemberStore& store) const override;
  void SetObjectData(LightenCond& value, MemberReader& members) const override;
};
