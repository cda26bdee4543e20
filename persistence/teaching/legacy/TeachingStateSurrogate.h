#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/TeachingState.h"

/// Reads states of old teaching files, whose prompt may be an inline text.
class TeachingStateSurrogate final : public RecordSurrogate<TeachingState> {
 public:
  void GetObjectData(const TeachingState& value, MemberStore& store) const override;
  void SetObjectData(TeachingState& value, MemberReader& members) const override;
};
