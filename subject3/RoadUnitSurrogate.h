#pragma once

#include "persistence/serialization/Surrogate.h"
#include "subject3/RoadEditUnitInfo.h"

/// Reads and writes a settings row under the backing-field keys; also reads the texts of
/// older files ("<m_SoundText1>k__BackingField", "<m_SoundText2>k__BackingField"), which
/// become registered speech ids, and their switch kept in m_Number3.
class RoadUnitSurrogate final : public RecordSurrogate<RoadEditUnitInfo> {
 public:
  static constexpr const char* kTipDescription = "科目三某科目 某项 提示语音";
  static constexpr const char* kErrDescription = "科目三某科目 某项 错误语音";

  void GetObjectData(const RoadEditUnitInfo& value, MemberStore& store) const override;
  void SetObjectData(RoadEditUnitInfo& value, MemberReader& members) const override;
};
