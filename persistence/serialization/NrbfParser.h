#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "persistence/serialization/NrbfByteReader.h"
#include "persistence/serialization/NrbfDocument.h"
#include "persistence/serialization/NrbfLimits.h"

/// Supplies member types for classes stored without them (ClassWithMembers and
/// SystemClassWithMembers), whose primitive members are written untyped: only the reader's
/// knowledge of the type tells how many bytes each takes.
class NrbfMemberTypeResolver {
 public:
  virtual ~NrbfMemberTypeResolver() = default;
  /// Fills `out` (one entry per name). Throws `SerializationError` for an unknown type or member.
  virtual void ResolveMemberTypes(std::string_view class_name, std::string_view library,
                                  std::span<const std::string_view> member_names,
                                  std::vector<NrbfMemberType>& out) const = 0;
};

/// Parses one MS-NRBF stream into an `NrbfDocument`, checking structure and limits: the
/// header first, records up to MessageEnd, unique object ids, no reference without its
/// object, no allocation beyond what the remaining bytes can back. Method-call records and
/// unknown record kinds are refused. Throws `SerializationError`.
class NrbfParser {
 public:
  /// `resolver` may be null; a class stored without member types then fails the parse.
  [[nodiscard]] static NrbfDocument Parse(std::vector<std::uint8_t> bytes, const NrbfLimits& limits,
                                          const NrbfMemberTypeResolver* resolver);

 private:
  /// A slot as read, before references are resolved.
  struct ReadSlot {
    NrbfSlot slot = nrbf_slot::kNull;
    bool reference = false;  // a MemberReference to object `id`
    std::int32_t id = 0;
    std::uint32_t null_run = 0;  // a null run of this many slots
  };

  /// Object id -> node index: dense tables for the small ids writers hand out in sequence, a
  /// map for the rest, so a stray huge id costs no large table.
  class IdTable {
   public:
    /// False when the id is taken. `objects` seen so far, of a stream of `stream_bytes`.
    bool Insert(std::int32_t id, std::uint32_t node, std::size_t objects, std::size_t stream_bytes) {
      // Every object passes here: an id inside its table settles with one look at it.
      auto& table = id >= 0 ? positive_ : negative_;
      const std::uint64_t magnitude = Magnitude(id);
      if (magnitude >= table.size() || !others_.empty()) return InsertSlowly(id, node, objects, stream_bytes);
      if (table[magnitude] != 0) return false;
      table[magnitude] = node + 1;
      return true;
    }
    [[nodiscard]] bool Find(std::int32_t id, std::uint32_t& node) const {
      const auto& table = id >= 0 ? positive_ : negative_;
      const std::uint64_t magnitude = Magnitude(id);
      if (magnitude < table.size() && table[magnitude] != 0) {
        node = table[magnitude] - 1;
        return true;
      }
      return !others_.empty() && FindOther(id, node);
    }

   private:
    static std::uint64_t Magnitude(std::int32_t id) {
      return id < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(id))
                    : static_cast<std::uint64_t>(id);
    }
    bool InsertSlowly(std::int32_t id, std::uint32_t node, std::size_t objects, std::size_t stream_bytes);
    [[nodiscard]] bool FindOther(std::int32_t id, std::uint32_t& node) const;

    std::vector<std::uint32_t> positive_;  // node + 1; 0 when absent
    std::vector<std::uint32_t> negative_;
    std::unordered_map<std::int32_t, std::uint32_t> others_;
  };

  NrbfParser(NrbfDocument& document, const NrbfLimits& limits, const NrbfMemberTypeResolver* resolver);

  void ParseStream();
  void ReadHeader();
  void ReadLibrary();
  /// Reads the object record of kind `type` (its kind byte already read); returns its node.
  std::uint32_t ReadObject(NrbfRecordType type, int depth);
  std::uint32_t ReadClass(NrbfRecordType type, int depth);
  std::uint32_t ReadString();
  std::uint32_t ReadArraySinglePrimitive();
  std::uint32_t ReadArraySingle(NrbfRecordType type, int depth);
  std::uint32_t ReadBinaryArray(int depth);
  void ReadArrayElements(std::uint32_t object, std::uint32_t length, const NrbfMemberType& element,
                         int depth);
  /// Index of the array metadata `meta` in the document, shared with arrays of its type.
  std::uint32_t AddArrayMeta(const NrbfArrayMeta& meta);
  NrbfMemberType ReadMemberType(NrbfBinaryType type);
  /// Bytes of a record whose members are all fixed-size primitives; 0 when any is not.
  static std::uint32_t FixedBytes(const std::vector<NrbfMemberType>& member_types);
  /// Each member's offset within a record of fixed-size primitives.
  static std::vector<std::uint32_t> MemberOffsets(const std::vector<NrbfMemberType>& member_types);
  std::string_view ReadLibraryOf(std::int32_t library_id);
  /// A value given as a record (null, reference, boxed primitive or inline object).
  ReadSlot ReadRecordValue(int depth, bool allow_null_run);
  /// Checks and skips one raw primitive; returns its byte offset.
  std::uint32_t SkipPrimitive(NrbfPrimitiveType type);
  NrbfPrimitiveType ReadPrimitiveType();
  std::uint32_t AddObject(std::int32_t id, NrbfObjectKind kind);
  void ChargeNullSlots(std::uint64_t slots);
  void ResolveReferences();
  static bool IsObjectRecord(NrbfRecordType type);
  /// Reads a record kind byte and counts it.
  NrbfRecordType ReadRecordType();

  NrbfDocument& doc_;
  const NrbfLimits& limits_;
  const NrbfMemberTypeResolver* resolver_;
  NrbfByteReader in_;
  IdTable nodes_;
  std::unordered_map<std::int32_t, std::string_view> libraries_;
  /// Slots holding a reference to an object id, resolved once the stream is read.
  std::vector<std::pair<std::uint32_t, std::int32_t>> references_;
  /// Elements (and their references, by element index) of the arrays being read.
  std::vector<NrbfSlot> scratch_slots_;
  std::vector<std::pair<std::uint32_t, std::int32_t>> scratch_references_;
  std::int32_t root_id_ = 0;
  std::uint64_t null_slots_ = 0;
  std::uint64_t null_budget_ = 0;
};
