#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/TeachingStep.h"

/// Reads steps of old teaching files: three prompts that may be inline texts, `reset_to_step` only from files
/// that store it, and no stop-notify distance.
class TeachingStepSurrogate final : public RecordSurrogate<TeachingStep> {
 public:
  void GetObjectData(const TeachingStep& value, MemberStore& store) const override;
  void SetObjectData(TeachingStep& value, MemberReader& members) const override;
};
