/*
 * Holds two 32-bit ints compared member by member, and describes them to the record layer as a
 * value record whose members are stored as i1, then i2.
 */
#pragma once

#include <cstdint>

#include "persistence/serialization/RecordType.h"

/// A pair of ints (road records: crossing connections, index pairs).
struct IntPair {
  std::int32_t i1 = 0;
  std::int32_t i2 = 0;

  IntPair() = default;
  IntPair(std::int32_t a, std::int32_t b) : i1(a), i2(b) {}

  friend bool operator==(const IntPair&, const IntPair&) = default;
};

template <>
struct RecordType<IntPair> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<IntPair>& b) {
    b.Name("DataType.IntPair", kSceneEditorLibrary).Member("i1", &IntPair::i1).Member("i2", &IntPair::i2);
  }
};
