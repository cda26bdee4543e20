#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/framework/StoredApplicationLibrary.h"
#include "persistence/serialization/RecordList.h"
#include "persistence/serialization/RecordTraits.h"
#include "persistence/serialization/RecordType.h"
#include "persistence/serialization/StoredLibraries.h"
#include "subject3/RoadEditUnitInfo.h"

/// One named Subject 3 settings group: an item's or a whole-course topic's rows.
struct RoadEditSubject {
 public:
  /// An empty, cleared group.
  RoadEditSubject();
  /// A group as the stream reader makes it: every member zero, false or absent.
  explicit RoadEditSubject(ZeroInit) {}

  /// Gearbox filter: 1 manual cars only, 2 automatic cars only, anything else every car.
  std::int32_t m_SubjectTag{};
  /// The item stays off the fixed check list and takes part in random road segments.
  bool m_RandomSubject{};
  std::string m_SubjectName;
  /// Entries may be null in a damaged file; Row() treats them as missing.
  RecordList<std::shared_ptr<RoadEditUnitInfo>> m_UnitList;

  /// Row index, or null when the group has no such row (or it is null): a missing row is
  /// an inactive one.
  [[nodiscard]] const RoadEditUnitInfo* Row(std::size_t index) const;
  [[nodiscard]] std::size_t RowCount() const { return m_UnitList.size(); }
  /// Clears every row, empties the name and the row list (tag and random flag stay).
  void Clear();
};

/// The session's groups by name.
using RoadEditSubjectIndex = std::map<std::string, std::shared_ptr<RoadEditSubject>>;

template <>
struct RecordType<RoadEditSubject> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<RoadEditSubject>& b) {
    b.Name("RoadEditSubject", kApplicationLibrary)
        .Alias("Plintor.RoadEditSubject")
        .Member("m_SubjectTag", &RoadEditSubject::m_SubjectTag)
        .Member("m_RandomSubject", &RoadEditSubject::m_RandomSubject)
        .Member("m_SubjectName", &RoadEditSubject::m_SubjectName)
        .Member("m_UnitList", &RoadEditSubject::m_UnitList);
  }
};
