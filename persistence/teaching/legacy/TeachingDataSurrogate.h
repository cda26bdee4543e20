#pragma once

#include "persistence/serialization/Surrogate.h"
#include "persistence/teaching/TeachingData.h"

/// Reads a teaching file's root by member name in stored order (unknown members ignored, absent ones zero),
/// registers its speech texts and takes its version as the teaching version.
class TeachingDataSurrogate final : public RecordSurrogate<TeachingData> {
 public:
  void GetObjectData(const TeachingData& value, MemberStore& store) const override;
  void SetObjectData(TeachingData& value, MemberReader& members) const override;
};
