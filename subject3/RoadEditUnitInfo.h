#pragma once

#include <cstdint>

#include "app/framework/StoredApplicationLibrary.h"
#include "persistence/serialization/RecordTraits.h"
#include "persistence/serialization/RecordType.h"
#include "persistence/serialization/StoredLibraries.h"

/// One row of a Subject 3 settings group: a switch, five values, marks and two speech ids.
/// Readers give the row its meaning by its index in the group.
struct RoadEditUnitInfo {
 public:
  /// A cleared row (Clear()).
  RoadEditUnitInfo();
  /// A row as the stream reader makes it: every member zero, no speech touched.
  explicit RoadEditUnitInfo(ZeroInit) {}

  std::int32_t m_ID{};
  std::int32_t m_SubjectID{};
  std::int32_t m_Number0{};
  std::int32_t m_Number1{};
  std::int32_t m_Number2{};
  std::int32_t m_Number3{};
  std::int32_t m_Number4{};
  std::int32_t m_Number5{};
  std::int32_t m_DeductMarks{};
  std::int32_t m_TipSpeech{};
  std::int32_t m_ErrSpeech{};

  /// The row's check or setting is switched on.
  [[nodiscard]] bool IsOn() const { return m_Number0 > 0; }
  /// Releases the row's speech ids from the registry and zeroes the row (m_SubjectID stays).
  void Clear();
};

template <>
struct RecordType<RoadEditUnitInfo> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<RoadEditUnitInfo>& b) {
    b.Name("RoadEditUnitInfo", kApplicationLibrary)
        .Alias("Plintor.RoadEditUnitInfo")
        .Member("<m_ID>k__BackingField", &RoadEditUnitInfo::m_ID)
        .Member("<m_SubjectID>k__BackingField", &RoadEditUnitInfo::m_SubjectID)
        .Member("<m_Number0>k__BackingField", &RoadEditUnitInfo::m_Number0)
        .Member("<m_Number1>k__BackingField", &RoadEditUnitInfo::m_Number1)
        .Member("<m_Number2>k__BackingField", &RoadEditUnitInfo::m_Number2)
        .Member("<m_Number3>k__BackingField", &RoadEditUnitInfo::m_Number3)
        .Member("<m_Number4>k__BackingField", &RoadEditUnitInfo::m_Number4)
        .Member("<m_Number5>k__BackingField", &RoadEditUnitInfo::m_Number5)
        .Member("<m_DeductMarks>k__BackingField", &RoadEditUnitInfo::m_DeductMarks)
        .Member("<m_TipSpeech>k__BackingField", &RoadEditUnitInfo::m_TipSpeech)
        .Member("<m_ErrSpeech>k__BackingField", &RoadEditUnitInfo::m_ErrSpeech);
  }
};
