#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/ExamCondition.h"

/// Reads exam options; members added by later scene versions are read only from those versions on.
class ExamConditionSurrogate final : public RecordSurrogate<ExamCondition> {
 public:
  void GetObjectData(const ExamCondition& value, MemberStore& store) const override;
  void SetObjectData(ExamCondition& value, MemberReader& members) const override;
};
