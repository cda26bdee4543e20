#pragma once

#include <vector>

/// A list member: stored as System.Collections.Generic.List`1 (with `_items`, `_size` and
/// `_version`), where a plain std::vector member is stored as an array. Otherwise a vector.
template <class T>
class RecordList : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  RecordList() = default;
  explicit RecordList(std::vector<T> items) : std::vector<T>(std::move(items)) {}
};
