#pragma once

#include <memory>
#include <vector>

#include "persistence/serialization/AnyObject.h"
#include "persistence/serialization/RecordList.h"

/// A stored list of objects of any type (System.Object entries); readers take the entries
/// of the type they want and ignore the rest.
using ObjectSequence = RecordList<AnyObject>;

/// The entries of `sequence` that are T records, in order.
template <class T>
[[nodiscard]] std::vector<std::shared_ptr<T>> RecordsOf(const ObjectSequence& sequence) {
  std::vector<std::shared_ptr<T>> records;
  for (const AnyObject& entry : sequence) {
    if (auto record = entry.Shared<T>()) records.push_back(std::move(record));
  }
  return records;
}
