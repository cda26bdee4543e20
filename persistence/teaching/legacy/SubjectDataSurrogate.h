#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/SubjectData.h"

/// Reads subjects of old teaching files, whose start prompt may be an inline text.
class SubjectDataSurrogate final : public RecordSurrogate<SubjectData> {
 public:
  void GetObjectData(const SubjectData& value, MemberStore& store) const override;
  void SetObjectData(SubjectData& value, MemberReader& members) const override;
};
