#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "persistence/serialization/NrbfFormat.h"

// The parsed form of one stream: every object record as a node, every member and element as
// a packed slot (but those of records of fixed-size primitives, read in place), references
// resolved to node indices. Names, strings and primitive values
// stay in `bytes` and are decoded on access, so the document owns the decoded buffer and
// costs little beyond it.

/// What a member or element slot holds, decoded.
enum class NrbfValueKind : std::uint8_t {
  kNull,       // ObjectNull, or a null reference
  kNullRun,    // `count` consecutive null array slots (ObjectNullMultiple, ...256)
  kPrimitive,  // an inline or boxed primitive of type `primitive`
  kReference,  // the object node `node` (inline records become nodes too)
};

/// One member or element, decoded from its slot.
struct NrbfValue {
  NrbfValueKind kind = NrbfValueKind::kNull;
  NrbfPrimitiveType primitive = NrbfPrimitiveType::kNone;
  /// Null runs: the slot count. Decimal primitives: the text's length in `bytes`.
  std::uint32_t count = 0;
  union {
    std::int64_t i = 0;  // signed integers, DateTime and TimeSpan ticks; Boolean as 0/1
    std::uint64_t u;     // unsigned integers, Char code points, Decimal text offset
    float f;
    double d;
    std::uint32_t node;  // kReference: node index
  };

  [[nodiscard]] bool IsNull() const { return kind == NrbfValueKind::kNull; }
};

/// A member or element as stored in the document: 32 bits. A member declared primitive holds
/// the byte offset of its raw value; every other slot is tagged in its top two bits.
using NrbfSlot = std::uint32_t;

namespace nrbf_slot {
inline constexpr NrbfSlot kNode = 0u << 30;     // payload: node index
inline constexpr NrbfSlot kNull = 1u << 30;     // no payload
inline constexpr NrbfSlot kBoxed = 2u << 30;    // payload: byte offset of a primitive's type code
inline constexpr NrbfSlot kNullRun = 3u << 30;  // payload: slot count
inline constexpr NrbfSlot kTagMask = 3u << 30;
inline constexpr NrbfSlot kPayload = ~kTagMask;
}  // namespace nrbf_slot

enum class NrbfObjectKind : std::uint8_t {
  kClass,           // members: `count` values from `first`
  kString,          // UTF-8 text: `count` bytes at byte offset `first`
  kPrimitiveArray,  // fixed-size primitives: raw little-endian data at byte offset `first`
  kArray,           // elements: `count` values from `first` (null runs packed)
};

/// One object record of the stream.
struct NrbfObject {
  std::int32_t id = 0;
  /// kClass: index into `classes`; arrays: index into `arrays`.
  std::uint32_t meta = 0;
  /// kClass, kArray: first slot; kString, kPrimitiveArray and block records (a kClass of
  /// fixed-size primitives, `NrbfClassMeta::fixed_bytes`): byte offset.
  std::uint32_t first = 0;
  /// kClass: member count; kString: byte length; arrays: element count (for kArray, null runs
  /// expanded: the slots from `first` hold them packed).
  std::uint32_t count = 0;
  NrbfObjectKind kind = NrbfObjectKind::kClass;
};

/// Declared type of one member (or of an array's elements).
struct NrbfMemberType {
  NrbfBinaryType type = NrbfBinaryType::kObject;
  NrbfPrimitiveType primitive = NrbfPrimitiveType::kNone;  // kPrimitive, kPrimitiveArray
  std::string_view class_name;                             // kSystemClass, kClass

  friend bool operator==(const NrbfMemberType&, const NrbfMemberType&) = default;
};

/// Class metadata, shared by every record that reuses it (ClassWithId).
struct NrbfClassMeta {
  std::string_view name;
  std::string_view library;  // empty for system classes
  bool system = false;
  std::vector<std::string_view> member_names;
  std::vector<NrbfMemberType> member_types;
  /// Bytes of a record whose members are all fixed-size primitives (vectors, colours and the
  /// like), kept as one block without slots; 0 for any other class.
  std::uint32_t fixed_bytes = 0;
  /// Block records: each member's byte offset within the block.
  std::vector<std::uint32_t> member_offsets;
};

/// Shape and element type of array records, shared by the arrays of one type.
struct NrbfArrayMeta {
  NrbfArrayType shape = NrbfArrayType::kSingle;
  NrbfMemberType element;
  std::string_view element_library;  // for kClass elements
  /// Dimensions; their lengths and lower bounds are checked while parsing but not kept, so an
  /// array costs no allocation of its own.
  std::uint8_t rank = 1;

  friend bool operator==(const NrbfArrayMeta&, const NrbfArrayMeta&) = default;
};

/// The whole parsed stream.
struct NrbfDocument {
  std::vector<std::uint8_t> bytes;
  std::vector<NrbfObject> objects;
  std::vector<NrbfSlot> slots;
  std::vector<NrbfClassMeta> classes;
  std::vector<NrbfArrayMeta> arrays;
  std::uint32_t root = 0;
  /// Array slots in the stream, null runs expanded (a budget for the typed reader).
  std::uint64_t total_slots = 0;
  /// How many records of each kind the stream holds, by record type code.
  std::array<std::uint32_t, 23> record_counts{};

  [[nodiscard]] std::string_view Text(std::size_t offset, std::size_t length) const {
    return {reinterpret_cast<const char*>(bytes.data() + offset), length};
  }
  [[nodiscard]] std::string_view StringOf(const NrbfObject& object) const {
    return Text(object.first, object.count);
  }
  [[nodiscard]] std::string_view DecimalText(const NrbfValue& value) const {
    return Text(static_cast<std::size_t>(value.u), value.count);
  }
  /// Member `index` of class object `object`, decoded.
  [[nodiscard]] NrbfValue Member(const NrbfObject& object, std::size_t index) const {
    const NrbfClassMeta& meta = classes[object.meta];
    const NrbfMemberType& type = meta.member_types[index];
    if (meta.fixed_bytes != 0) return Raw(object.first + meta.member_offsets[index], type.primitive);
    const NrbfSlot slot = slots[object.first + index];
    return type.type == NrbfBinaryType::kPrimitive ? Raw(slot, type.primitive) : Tagged(slot);
  }
  /// An element slot of pooled array `object`, decoded (a null run stays one value).
  [[nodiscard]] NrbfValue Element(const NrbfObject& object, NrbfSlot slot) const {
    const NrbfMemberType& element = arrays[object.meta].element;
    return element.type == NrbfBinaryType::kPrimitive ? Raw(slot, element.primitive) : Tagged(slot);
  }
  /// A tagged slot, decoded.
  [[nodiscard]] NrbfValue Tagged(NrbfSlot slot) const;
  /// The raw primitive of `type` at byte offset `offset`, decoded.
  [[nodiscard]] NrbfValue Raw(std::size_t offset, NrbfPrimitiveType type) const;
};
