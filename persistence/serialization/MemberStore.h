#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/serialization/SerializationFwd.h"
#include "persistence/serialization/TypeInfo.h"

/// The members a surrogate or self-writing record adds when it is written, in call order.
/// Each value is copied, so temporaries may be added.
class MemberStore {
 public:
  struct Entry {
    std::string name;
    MemberType type;
    std::function<void(WriteContext&)> emit;
  };

  /// Adds member `name` holding `value`, stored with T's declared type.
  template <class T>
  void Add(std::string_view name, T value);
  void Add(std::string_view name, const char* text);

  [[nodiscard]] const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};
