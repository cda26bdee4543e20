#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/School3Data.h"

/// Reads Subject 3 settings of old scene files, converting the old prompt list of texts into prompt ids of
/// the scene range.
class School3DataSurrogate final : public RecordSurrogate<School3Data> {
 public:
  void GetObjectData(const School3Data& value, MemberStore& store) const override;
  void SetObjectData(School3Data& value, MemberReader& members) const override;
};
