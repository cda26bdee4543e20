#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "persistence/serialization/TypeInfo.h"

/// The open registry of stored types: stored full type name -> C++ type with its member table,
/// kind and operations. It plays the part of the editor libraries' set of types for the type
/// binder: only registered types are ever created by a read.
///
/// Entries are added through `TypeOf<T>()` (see RecordType.h), which registers T and, eagerly,
/// every type its members name; types reached only through System.Object members are
/// registered with `RecordBuilder::Knows<...>()` or a direct `TypeOf<T>()` call at start-up.
/// Main thread only, like every read; entries are never removed.
class TypeRegistry {
 public:
  /// The process-wide registry, with the .NET primitives, System.String and System.Object.
  static TypeRegistry& Global();

  /// The entry of a canonical key (see `TypeName`), or null.
  [[nodiscard]] const TypeInfo* FindByKey(std::string_view key) const;
  /// The entry of a C++ type, or null.
  [[nodiscard]] const TypeInfo* FindByCppType(std::type_index type) const;

  /// Creates the entry of a C++ type not yet registered; stable address. It becomes findable
  /// by key only through `IndexKeys`.
  TypeInfo& Insert(std::type_index type);
  /// Computes the entry's key from its full name and indexes it and its aliases. A key that
  /// another C++ type holds already is a programmer error (the process aborts with a message),
  /// except for containers: std::vector<std::string> and std::vector<std::optional<std::string>>
  /// are both System.String[], and the first registered answers for the name.
  void IndexKeys(TypeInfo& info);
  /// Binds one more stored full name to an entry (for instance another library's name for an
  /// engine value type).
  void AddAlias(const TypeInfo& info, std::string_view full_name);

  [[nodiscard]] std::size_t Size() const { return types_.size(); }

 private:
  TypeRegistry();
  void IndexKey(TypeInfo& info, const std::string& key, bool shared_name);

  std::deque<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::type_index, TypeInfo*> by_cpp_;
  std::unordered_map<std::string, TypeInfo*> by_key_;
};
