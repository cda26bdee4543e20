#pragma once

#include <cstdint>
#include <vector>

#include "app/framework/StoredApplicationLibrary.h"
#include "persistence/serialization/RecordType.h"

/// One stored light-exam question: its instruction's speech id and its sub-lamps. Entry k
/// with m_SubLightFlag[k] == 1 selects sub-lamp k of kind m_SubLightType[k] (see LightKind).
struct LightGroupItem {
  std::int32_t m_SpeechId{};
  std::vector<std::int32_t> m_SubLightFlag;
  std::vector<std::int32_t> m_SubLightType;
};

template <>
struct RecordType<LightGroupItem> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<LightGroupItem>& b) {
    b.Name("LightGroupItem", kApplicationLibrary)
        .Alias("Plintor.LightGroupItem")
        .Member("m_SpeechId", &LightGroupItem::m_SpeechId)
        .Member("m_SubLightFlag", &LightGroupItem::m_SubLightFlag)
        .Member("m_SubLightType", &LightGroupItem::m_SubLightType);
  }
};
