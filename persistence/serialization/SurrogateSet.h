#pragma once

#include <memory>
#include <vector>

#include "persistence/serialization/Surrogate.h"
#include "persistence/serialization/TypeInfo.h"

/// An ordered table of surrogates keyed by stored type: the caller's "extra readers", and the
/// selector of one read or write (the fixed table followed by the extras).
class SurrogateSet {
 public:
  struct Entry {
    const TypeInfo* stored = nullptr;
    std::shared_ptr<const SurrogateBase> surrogate;
  };

  /// Registers `surrogate` for the stored type `Stored`.
  template <class Stored>
  SurrogateSet& Add(std::shared_ptr<const SurrogateBase> surrogate) {
    return Add(TypeOf<Stored>(), std::move(surrogate));
  }
  SurrogateSet& Add(const TypeInfo& stored, std::shared_ptr<const SurrogateBase> surrogate) {
    entries_.push_back({&stored, std::move(surrogate)});
    return *this;
  }
  /// Appends every entry of `other`, in order.
  SurrogateSet& Append(const SurrogateSet& other) {
    entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
    return *this;
  }
  /// The first surrogate registered for `stored`, or null.
  [[nodiscard]] const SurrogateBase* Find(const TypeInfo& stored) const {
    for (const auto& entry : entries_) {
      if (entry.stored == &stored) return entry.surrogate.get();
    }
    return nullptr;
  }
  [[nodiscard]] const std::vector<Entry>& Entries() const { return entries_; }
  [[nodiscard]] bool Empty() const { return entries_.empty(); }
  [[nodiscard]] std::size_t Size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;
};
