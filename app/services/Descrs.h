/*
 * Pairs a plain holder of five strings with the RecordType specialization that describes it to the
 * serializer as a reference record.
 */
#pragma once

#include <string>

#include "app/framework/StoredApplicationLibrary.h"
#include "persistence/serialization/RecordType.h"

/// Description texts of a card of the subject configuration.
class Descrs {
 public:
  std::string na;
  std::string to;
  std::string tt;
  std::string co;
  std::string ct;
};

template <>
struct RecordType<Descrs> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<Descrs>& b) {
    // A field added to the class must be listed here too, or the description lacks it.
    b.Name("Descrs", kApplicationLibrary)
        .Member("na", &Descrs::na)
        .Member("to", &Descrs::to)
        .Member("tt", &Descrs::tt)
        .Member("co", &Descrs::co)
        .Member("ct", &Descrs::ct);
  }
};
