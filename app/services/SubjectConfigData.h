#pragma once

#include <memory>
#include <string>

#include "app/framework/StoredApplicationLibrary.h"
#include "app/services/SubjectInformation.h"
#include "persistence/serialization/RecordType.h"

/// A school's subject configuration: the school name and its cards and scene entries in
/// file order. Stored as a ".bs" data file in the package folder.
class SubjectConfigData {
 public:
  /// School name; the built-in school's name marks the built-in package.
  std::string drivingSchool;
  RecordList<std::shared_ptr<SubjectInformation>> subjectInformation;
};

template <>
struct RecordType<SubjectConfigData> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<SubjectConfigData>& b) {
    b.Name("SubjectConfigData", kApplicationLibrary)
        .Member("drivingSchool", &SubjectConfigData::drivingSchool)
        .Member("subjectInformation", &SubjectConfigData::subjectInformation);
  }
};
