#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "persistence/serialization/NrbfDocument.h"
#include "persistence/serialization/SerializationFwd.h"

/// The stored members of one record, by name and in stream order: what a surrogate or a
/// self-reading record reads from. Getters convert the stored value to the type asked for
/// (numbers widen or narrow when the value fits; records must be of that type or produced by
/// a surrogate as that type) and throw `SerializationError` when the member is missing or
/// cannot be converted, which fails the whole read.
class MemberReader {
 public:
  MemberReader(ReadContext& context, std::uint32_t node);

  [[nodiscard]] std::size_t Count() const;
  [[nodiscard]] std::string_view NameAt(std::size_t index) const;
  [[nodiscard]] bool Has(std::string_view name) const;
  /// The stored member holds null (false when it is absent).
  [[nodiscard]] bool IsNull(std::string_view name) const;
  /// The stored member holds a string (false when it is absent).
  [[nodiscard]] bool IsString(std::string_view name) const;
  /// The stored type name of the record being read.
  [[nodiscard]] std::string_view StoredTypeName() const;

  template <class T>
  [[nodiscard]] T Get(std::string_view name) const;
  template <class T>
  [[nodiscard]] T GetAt(std::size_t index) const;
  /// False when the member is absent; throws when present but not convertible.
  template <class T>
  bool TryGet(std::string_view name, T& out) const;

  [[nodiscard]] ReadContext& Context() const { return context_; }

 private:
  [[nodiscard]] std::optional<NrbfValue> Find(std::string_view name) const;
  template <class T>
  void ReadSlot(const NrbfValue& slot, std::string_view name, T& out) const;

  ReadContext& context_;
  std::uint32_t node_;
  const NrbfObject& object_;
  /// The record's stored member names (empty for a node that is no class).
  std::span<const std::string_view> names_;
  bool unique_names_ = false;
  /// The member tried first by the next lookup by name.
  mutable std::size_t hint_ = 0;
};
