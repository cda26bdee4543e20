/*
 * Holds a road stretch as three integers and describes it to the record serializer.
 * S3ConfigSurrogate reads and writes lists of shared pointers to it.
 */
#pragma once

#include <cstdint>

#include "app/framework/StoredApplicationLibrary.h"
#include "persistence/serialization/RecordType.h"
#include "persistence/serialization/StoredLibraries.h"

/// A stretch of road between two triggers in which random items may be asked.
struct RandomRoadSeg {
 public:
  std::int32_t random_limit{};
  std::int32_t enter_trigger{};
  std::int32_t leave_trigger{};
};

template <>
struct RecordType<RandomRoadSeg> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<RandomRoadSeg>& b) {
    // Each quoted name is the stored key of the field beside it, so renaming the C++ field must
    // leave the string unchanged.
    b.Name("RandomRoadSeg", kApplicationLibrary)
        .Alias("Plintor.RandomRoadSeg")
        .Member("random_limit", &RandomRoadSeg::random_limit)
        .Member("enter_trigger", &RandomRoadSeg::enter_trigger)
        .Member("leave_trigger", &RandomRoadSeg::leave_trigger);
  }
};
