#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "persistence/serialization/AnyObject.h"
#include "persistence/serialization/NrbfByteWriter.h"
#include "persistence/serialization/SurrogateSet.h"
#include "persistence/serialization/TypeInfo.h"

/// State of one stream write. Value records and enums are written inline where they are met;
/// reference records, arrays, lists and dictionaries get an id on first sight and are written
/// after the record that first refers to them (so readers meet forward references, as in the
/// editor's files). Objects are told apart by address, so every value written must stay alive
/// until the write ends. Equal
/// strings are written once and referenced after. Class metadata is written once per layout
/// and reused (ClassWithId).
class WriteContext {
 public:
  struct MemberHeader {
    std::string_view name;
    MemberType type;
  };

  explicit WriteContext(const SurrogateSet& selector);

  [[nodiscard]] NrbfByteWriter& Out() { return out_; }
  [[nodiscard]] std::int32_t NewId() { return next_id_++; }

  void WriteHeader(std::int32_t root_id);
  /// Writes every queued reference record, then MessageEnd.
  void Finish();

  void WriteNull();
  /// `count` null slots of an array, as one record.
  void WriteNulls(std::uint32_t count);
  void WriteString(std::string_view text);
  /// An inline class record of `type` (a value record or a reference record's body).
  void WriteRecord(const TypeInfo& type, const void* value) { WriteRecordWithId(type, value, NewId()); }
  void WriteRecordWithId(const TypeInfo& type, const void* value, std::int32_t id);
  /// An enum value as its one-member class record ("value__").
  void WriteEnum(const TypeInfo& type, std::int64_t value);
  /// A reference to the object of `type` at `address`; on first sight it gets an id and
  /// `writer` is queued to write it (keeping whatever it captures alive until then). The type
  /// is part of the identity: a record and its first member, or a list and its items array,
  /// share an address.
  void WriteShared(const void* address, const TypeInfo& type,
                   std::function<void(WriteContext&, std::int32_t)> writer);
  /// Keeps `value` alive until the write ends (values a surrogate added by copy).
  void KeepAlive(std::shared_ptr<const void> value) { kept_.push_back(std::move(value)); }
  /// Registers the root under its id so that references back to it resolve.
  void ShareRoot(const void* address, const TypeInfo& type, std::int32_t id) {
    shared_ids_.emplace(Key{address, &type}, id);
  }
  void WriteAny(const AnyObject& value);

  /// Writes the header of a class record: the full metadata for a layout met first, else
  /// ClassWithId. `layout` identifies a fixed layout (member-wise types); null means the
  /// layout is compared by its names and types.
  void BeginClass(std::int32_t id, const TypeInfo& type, std::span<const MemberHeader> members,
                  const void* layout);
  /// Id of a library, writing its BinaryLibrary record when it is new.
  std::int32_t LibraryId(std::string_view library);

  [[nodiscard]] std::vector<std::uint8_t> TakeBytes() { return out_.Take(); }

 private:
  void WriteMemberTypeInfo(const MemberType& type);
  void WriteStoreMembers(std::int32_t id, const TypeInfo& type, const MemberStore& store);
  static std::string LayoutSignature(const TypeInfo& type, std::span<const MemberHeader> members);

  const SurrogateSet& selector_;
  NrbfByteWriter out_;
  std::int32_t next_id_ = 1;
  struct Key {
    const void* address;
    const TypeInfo* type;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      return std::hash<const void*>{}(key.address) ^ (std::hash<const void*>{}(key.type) << 1);
    }
  };
  std::unordered_map<Key, std::int32_t, KeyHash> shared_ids_;
  std::deque<std::pair<std::int32_t, std::function<void(WriteContext&, std::int32_t)>>> pending_;
  std::unordered_map<std::string, std::int32_t> string_ids_;
  std::unordered_map<std::string, std::int32_t> library_ids_;
  std::unordered_map<const void*, std::int32_t> fixed_layouts_;
  std::unordered_map<std::string, std::int32_t> layouts_;
  std::vector<std::shared_ptr<const void>> kept_;
};
