#pragma once

#include "persistence/serialization/Surrogate.h"
#include "subject3/LightSchoolInfo.h"

/// Reads and writes LightSchoolInfo under its stored keys: registers the file's speech
/// texts (ids of the teaching range shifted by 100000 into the extra range) and takes an
/// older file's "IntroduceText" as a new speech.
class LightSchoolSurrogate : public RecordSurrogate<LightSchoolInfo> {
 public:
  void GetObjectData(const LightSchoolInfo& value, MemberStore& store) const override;
  void SetObjectData(LightSchoolInfo& value, MemberReader& members) const override;
  /// The surrogate set to read a light-exam file with.
  [[nodiscard]] static SurrogateSet Extra();
};
