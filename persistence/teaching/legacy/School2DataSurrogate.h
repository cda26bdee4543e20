#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/School2Data.h"

/// Reads Subject 2 settings of old scene files, which lack the hidden fields and the prompt list up to the
/// versions that added them.
class School2DataSurrogate final : public RecordSurrogate<School2Data> {
 public:
  void GetObjectData(const School2Data& value, MemberStore& store) const override;
  void SetObjectData(School2Data& value, MemberReader& members) const override;
};
