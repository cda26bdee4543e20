/*
 * Converts between stored stream values and C++ values through Codec specialisations chosen at
 * compile time. A read goes from MemberReader to the Read of the member's codec, which resolves
 * references through the ReadContext and hands elements to their own codecs; errors collect a path
 * while they unwind. A write starts in MemberStore::Add, which keeps a copy and later runs the
 * codec's Write. Objects that can be referenced go through WriteShared, whose callback receives
 * the object's id. What Write emits must agree with what Declared announced, because readers rely
 * on the metadata that precedes the values.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "persistence/serialization/AnyObject.h"
#include "persistence/serialization/MemberReader.h"
#include "persistence/serialization/MemberStore.h"
#include "persistence/serialization/NetPrimitives.h"
#include "persistence/serialization/ReadContext.h"
#include "persistence/serialization/RecordList.h"
#include "persistence/serialization/RecordTraits.h"
#include "persistence/serialization/SerializationError.h"
#include "persistence/serialization/TypeRegistry.h"
#include "persistence/serialization/WriteContext.h"

// Codecs: for each C++ member type, how it is declared in class metadata, read from a stored
// value and written. Supported member types: bool, the sized integers, float, double,
// char16_t; std::string; NetDateTime, NetTimeSpan, NetDecimal; registered enums; value
// records held inline; reference records as std::shared_ptr; AnyObject; std::vector (an
// array), RecordList (a List`1), std::map / std::unordered_map (a Dictionary`2); and
// std::optional of any non-primitive of these, which keeps a stored null apart from an empty
// value (a plain std::string or std::vector reads null as empty).
//
// Every codec gives: Info() (its registry entry), Declared() (its member type), IsNull(v),
// Read(context, stored value, out) and Write(context, v) for a member position of its
// declared type.

template <class U>
const TypeInfo& RegisteredRecord();
template <class E>
const TypeInfo& RegisteredEnum();
template <class U>
const TypeInfo& RegisteredArray();
template <class U>
const TypeInfo& RegisteredList();
template <class Map>
const TypeInfo& RegisteredDictionary();
template <class Map>
const TypeInfo& RegisteredKeyValuePair();

template <class T>
const TypeInfo& TypeOf() {
  // Stripping const and references first makes T, const T and T& share one registry entry.
  return Codec<std::remove_cvref_t<T>>::Info();
}

namespace codec_detail {

// System types are told apart from library types because a library type also needs its library id
// in the stream. The result keeps the address of `info`, so the entry must outlive it.
inline MemberType ClassDeclared(const TypeInfo& info) {
  return {info.IsSystem() ? NrbfBinaryType::kSystemClass : NrbfBinaryType::kClass, NrbfPrimitiveType::kNone,
          &info};
}

/// Registry entry of a built-in (registered when the registry is created).
template <class T>
const TypeInfo& Builtin() {
  // Looked up once per type and then kept. The pointer is dereferenced unchecked, so T must be one
  // of the types registered together with the registry.
  static const TypeInfo* info = TypeRegistry::Global().FindByCppType(typeid(T));
  return *info;
}

[[noreturn]] void FailConversion(ReadContext& context, const NrbfValue& value, std::string_view target);

// Converts by value, not by stored type: a stored Int32 of 200 reads into a byte, while 300 fails.
// Floating-point targets take integers too, integer targets refuse stored floating-point numbers,
// and bool takes a stored Boolean alone.
template <NetArithmetic T>
T ConvertPrimitive(ReadContext& context, const NrbfValue& value) {
  using Type = NrbfPrimitiveType;
  if (value.kind != NrbfValueKind::kPrimitive)
    FailConversion(context, value, PrimitiveTypeName(PrimitiveOf<T>()));
  const Type type = value.primitive;
  // Signed numbers are held in value.i, unsigned ones and characters in value.u. The two flags
  // choose the field to read, so a type listed on the wrong side would be read from the wrong one.
  const bool is_signed =
      type == Type::kSByte || type == Type::kInt16 || type == Type::kInt32 || type == Type::kInt64;
  const bool is_unsigned = type == Type::kByte || type == Type::kUInt16 || type == Type::kUInt32 ||
                           type == Type::kUInt64 || type == Type::kChar;
  if constexpr (std::is_same_v<T, bool>) {
    if (type == Type::kBoolean) return value.i != 0;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (type == Type::kSingle) return static_cast<T>(value.f);
    // A stored double read into a float is rounded to the nearest float instead of being refused.
    if (type == Type::kDouble) return static_cast<T>(value.d);
    if (is_signed) return static_cast<T>(value.i);
    if (is_unsigned) return static_cast<T>(value.u);
  } else {
    // char16_t is no standard integer type for std::in_range; it ranges as uint16_t.
    using Range = std::conditional_t<std::is_same_v<T, char16_t>, std::uint16_t, T>;
    // in_range compares across signedness correctly: a stored -1 is refused for an unsigned
    // target, where a plain comparison would convert it to a large number.
    if (is_signed && std::in_range<Range>(value.i)) return static_cast<T>(value.i);
    if (is_unsigned && std::in_range<Range>(value.u)) return static_cast<T>(value.u);
  }
  // Reached when no branch above accepted the value. As FailConversion doesn't return, no result
  // is needed here.
  FailConversion(context, value, PrimitiveTypeName(PrimitiveOf<T>()));
}

template <NetArithmetic T>
void WriteRaw(NrbfByteWriter& out, T value) {
  // bool and char16_t are split off first because their wire form isn't their memory form: a bool
  // is one byte of 0 or 1, and a character goes through the character writer.
  if constexpr (std::is_same_v<T, bool>) {
    out.U8(value ? 1 : 0);
  } else if constexpr (std::is_same_v<T, char16_t>) {
    out.Char(value);
  } else if constexpr (std::is_same_v<T, float>) {
    out.F32(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    out.F64(static_cast<double>(value));
  } else {
    std::uint8_t buffer[sizeof(T)];
    std::memcpy(buffer, &value, sizeof(T));
    out.Raw(buffer, sizeof(T));
  }
}

/// Reads the first `count` elements of array node `node` into `out`.
template <class U, class Out>
void ReadElements(ReadContext& context, std::uint32_t node, std::uint32_t count, Out& out) {
  // Arrays are marked like records: an object array holding itself is a cycle.
  ReadContext::NodeScope scope(context, node);
  // The count comes from the stream, so it is charged before memory is reserved for it. 1000
  // elements of 4 bytes charge 4000 bytes.
  context.Charge(count, std::uint64_t{count} * sizeof(U));
  // Block copying is for fixed-width numbers. Characters vary in length on the wire, and
  // std::vector<bool> has no contiguous elements to copy into.
  if constexpr (NetArithmetic<U> && !std::is_same_v<U, bool> && !std::is_same_v<U, char16_t>) {
    const NrbfObject& object = context.Object(node);
    // The copy needs the stored element type to match exactly. An Int16 array read as 32-bit
    // integers takes the loop below, where each element is converted.
    if (object.kind == NrbfObjectKind::kPrimitiveArray &&
        context.Document().arrays[object.meta].element.primitive == PrimitiveOf<U>()) {
      out.resize(count);
      // An empty vector may have a null data pointer, which memcpy doesn't accept even for a
      // length of 0.
      if (count != 0) {
        // Copies the stored little-endian bytes as they are, which gives the right numbers on a
        // little-endian host.
        std::memcpy(out.data(), context.Document().bytes.data() + object.first,
                    std::size_t{count} * sizeof(U));
      }
      return;
    }
  }
  out.reserve(count);
  context.ForEachElement(node, count, [&](std::uint32_t index, const NrbfValue& slot) {
    // A fresh item for each slot, so nothing carries over from the element before.
    U item{};
    try {
      Codec<U>::Read(context, slot, item);
    } catch (SerializationError& error) {
      // Adds the element's position to the error path; the callers further out put their own
      // member names in front of it.
      error.PrependPath("[" + std::to_string(index) + "]");
      throw;
    }
    out.push_back(std::move(item));
  });
}

/// Writes the elements of an array, packing consecutive nulls into null runs.
template <class U, class Range>
void WriteElements(WriteContext& context, const Range& items) {
  // Counts nulls that haven't been written yet. For "a", null, null, "b" this gives a string, one
  // run of 2 and a string.
  std::uint32_t nulls = 0;
  for (const auto& item : items) {
    // Codecs whose IsNull is constantly false, such as that of std::string, never enter a run; an
    // empty text is written as a text.
    if (Codec<U>::IsNull(item)) {
      ++nulls;
      continue;
    }
    if (nulls != 0) context.WriteNulls(nulls);
    nulls = 0;
    Codec<U>::Write(context, item);
  }
  // Trailing nulls have no later item to flush them. Without this the array would hold fewer
  // entries than its header says.
  if (nulls != 0) context.WriteNulls(nulls);
}

inline bool IsArrayDeclared(const MemberType& type) {
  switch (type.type) {
    case NrbfBinaryType::kPrimitiveArray:
    case NrbfBinaryType::kStringArray:
    case NrbfBinaryType::kObjectArray:
      return true;
    case NrbfBinaryType::kClass:
    case NrbfBinaryType::kSystemClass:
      // Arrays of records or of arrays are declared as classes, so the kind of their registry
      // entry has to be asked.
      return type.info != nullptr && type.info->kind == TypeKind::kArray;
    default:
      return false;
  }
}

/// The array record `id` holding `items` (std::vector or a list's items).
template <class U, class Range>
void WriteArray(WriteContext& context, const Range& items, std::int32_t id) {
  // The length field is a signed 32-bit integer, so a larger size would turn negative in the cast
  // below.
  if (items.size() > 0x7FFFFFFF) throw SerializationError("array of more than 2^31-1 elements");
  const auto length = static_cast<std::int32_t>(items.size());
  NrbfByteWriter& out = context.Out();
  const MemberType element = Codec<U>::Declared();
  // Primitive elements follow one another as bare values with their type given once, so there are
  // no element records and no null runs.
  if (element.type == NrbfBinaryType::kPrimitive) {
    out.Record(NrbfRecordType::kArraySinglePrimitive);
    out.I32(id);
    out.I32(length);
    out.U8(static_cast<std::uint8_t>(element.primitive));
    for (const auto& item : items) Codec<U>::Write(context, item);
    return;
  }
  // Strings and objects have array records of their own, which need no element type in the header.
  if (element.type == NrbfBinaryType::kString || element.type == NrbfBinaryType::kObject) {
    out.Record(element.type == NrbfBinaryType::kString ? NrbfRecordType::kArraySingleString
                                                       : NrbfRecordType::kArraySingleObject);
    out.I32(id);
    out.I32(length);
    WriteElements<U>(context, items);
    return;
  }
  // The id is fetched before the array record begins, so that anything written to obtain it lands
  // ahead of the record and not inside its header.
  const std::int32_t library =
      element.type == NrbfBinaryType::kClass ? context.LibraryId(element.info->library) : 0;
  out.Record(NrbfRecordType::kBinaryArray);
  out.I32(id);
  // An array whose elements are arrays is marked jagged: std::vector<std::vector<int32_t>> takes
  // this path, while an array of records is marked single.
  out.U8(
      static_cast<std::uint8_t>(IsArrayDeclared(element) ? NrbfArrayType::kJagged : NrbfArrayType::kSingle));
  // The rank, followed by the length of that one dimension.
  out.I32(1);
  out.I32(length);
  out.U8(static_cast<std::uint8_t>(element.type));
  // The details after the type byte depend on it: a primitive code, a type name, or a name with a
  // library id. For the remaining types nothing may follow, or the reader would take it for the
  // first element.
  switch (element.type) {
    case NrbfBinaryType::kPrimitiveArray:
      out.U8(static_cast<std::uint8_t>(element.primitive));
      break;
    case NrbfBinaryType::kSystemClass:
      out.String(element.info->full_name);
      break;
    case NrbfBinaryType::kClass:
      out.String(element.info->full_name);
      out.I32(library);
      break;
    default:
      break;
  }
  WriteElements<U>(context, items);
}

/// Writes the array of `items` as a referenced object, as .NET writers do with every array:
/// readers fix up members that refer to arrays reliably, inline arrays less so.
template <class U, class Range>
void WriteArrayReference(WriteContext& context, const Range& items) {
  // The address alone doesn't identify the object: a RecordList and its items array both pass the
  // address of the list, and the type entry tells them apart. The lambda refers to `items`, so
  // they must stay in place until it has run.
  context.WriteShared(&items, Codec<std::vector<U>>::Info(),
                      [&items](WriteContext& writer, std::int32_t id) { WriteArray<U>(writer, items, id); });
}

/// A reference value naming `node`, for codecs that read a node they were handed directly.
inline NrbfValue ReferenceTo(std::uint32_t node) {
  NrbfValue value;
  value.kind = NrbfValueKind::kReference;
  value.node = node;
  return value;
}

}  // namespace codec_detail

// ---------------------------------------------------------------------------------------------
// Primitives

template <NetArithmetic T>
struct Codec<T> {
  static const TypeInfo& Info() { return codec_detail::Builtin<T>(); }
  static MemberType Declared() { return {NrbfBinaryType::kPrimitive, PrimitiveOf<T>(), nullptr}; }
  // Constant, so a primitive equal to 0 isn't mistaken for a null when elements are packed.
  static bool IsNull(const T&) { return false; }
  static void Read(ReadContext& context, const NrbfValue& value, T& out) {
    out = codec_detail::ConvertPrimitive<T>(context, context.PrimitiveOf(value));
  }
  static void Write(WriteContext& context, const T& value) { codec_detail::WriteRaw(context.Out(), value); }
  /// The value in a System.Object position (MemberPrimitiveTyped).
  static void WriteBoxed(WriteContext& context, const T& value) {
    // An object position says nothing about the type inside, so the primitive's type code goes in
    // front of the value.
    context.Out().Record(NrbfRecordType::kMemberPrimitiveTyped);
    context.Out().U8(static_cast<std::uint8_t>(PrimitiveOf<T>()));
    Write(context, value);
  }
};

/// Primitives kept in wire form (date, time span, decimal).
template <class T, NrbfPrimitiveType kType>
struct WirePrimitiveCodec {
  static const TypeInfo& Info() { return codec_detail::Builtin<T>(); }
  static MemberType Declared() { return {NrbfBinaryType::kPrimitive, kType, nullptr}; }
  static bool IsNull(const T&) { return false; }
  static void Read(ReadContext& context, const NrbfValue& stored, T& out) {
    const NrbfValue value = context.PrimitiveOf(stored);
    // Unlike the arithmetic codec, this one converts nothing: a stored Int64 isn't accepted as a
    // date or a time span, although it has the same width.
    if (value.kind != NrbfValueKind::kPrimitive || value.primitive != kType) {
      codec_detail::FailConversion(context, value, PrimitiveTypeName(kType));
    }
    if constexpr (kType == NrbfPrimitiveType::kDecimal) {
      out.text = std::string(context.Document().DecimalText(value));
    } else if constexpr (kType == NrbfPrimitiveType::kDateTime) {
      // The raw 64 bits are kept whole, including the kind bits, so that writing the value gives
      // back what was stored.
      out.raw = value.i;
    } else {
      out.ticks = value.i;
    }
  }
  static void Write(WriteContext& context, const T& value) {
    if constexpr (kType == NrbfPrimitiveType::kDecimal) {
      context.Out().String(value.text);
    } else if constexpr (kType == NrbfPrimitiveType::kDateTime) {
      context.Out().I64(value.raw);
    } else {
      context.Out().I64(value.ticks);
    }
  }
  static void WriteBoxed(WriteContext& context, const T& value) {
    context.Out().Record(NrbfRecordType::kMemberPrimitiveTyped);
    context.Out().U8(static_cast<std::uint8_t>(kType));
    Write(context, value);
  }
};

template <>
struct Codec<NetDateTime> : WirePrimitiveCodec<NetDateTime, NrbfPrimitiveType::kDateTime> {};
template <>
struct Codec<NetTimeSpan> : WirePrimitiveCodec<NetTimeSpan, NrbfPrimitiveType::kTimeSpan> {};
template <>
struct Codec<NetDecimal> : WirePrimitiveCodec<NetDecimal, NrbfPrimitiveType::kDecimal> {};

// ---------------------------------------------------------------------------------------------
// Strings and objects

template <>
struct Codec<std::string> {
  static const TypeInfo& Info() { return codec_detail::Builtin<std::string>(); }
  static MemberType Declared() { return {NrbfBinaryType::kString, NrbfPrimitiveType::kNone, nullptr}; }
  static bool IsNull(const std::string&) { return false; }
  static void Read(ReadContext& context, const NrbfValue& value, std::string& out) {
    // Null and empty text both end up as an empty string here. Members that must keep the
    // difference use std::optional<std::string>.
    if (value.IsNull()) {
      out.clear();
      return;
    }
    const std::uint32_t node = context.NodeOf(value, "System.String");
    const NrbfObject& object = context.Object(node);
    if (object.kind != NrbfObjectKind::kString)
      context.Fail("a string is expected, the stream holds another object");
    // One stored string may be referenced many times; each copy counts.
    if (object.count > 15) context.Charge(0, object.count);
    out.assign(context.Document().StringOf(object));
  }
  static void Write(WriteContext& context, const std::string& value) { context.WriteString(value); }
};

template <>
struct Codec<AnyObject> {
  static const TypeInfo& Info() { return codec_detail::Builtin<AnyObject>(); }
  static MemberType Declared() { return {NrbfBinaryType::kObject, NrbfPrimitiveType::kNone, nullptr}; }
  static bool IsNull(const AnyObject& value) { return value.IsNull(); }
  static void Read(ReadContext& context, const NrbfValue& value, AnyObject& out) {
    out = context.ReadAny(value);
  }
  static void Write(WriteContext& context, const AnyObject& value) { context.WriteAny(value); }
};

template <class X>
struct Codec<std::optional<X>> {
  // Primitives are written as bare values with no room for a null record, so an optional primitive
  // is refused at compile time.
  static_assert(!NetArithmetic<X>, "a primitive member cannot hold null");
  static const TypeInfo& Info() { return Codec<X>::Info(); }
  static MemberType Declared() { return Codec<X>::Declared(); }
  static bool IsNull(const std::optional<X>& value) { return !value.has_value(); }
  static void Read(ReadContext& context, const NrbfValue& value, std::optional<X>& out) {
    // Null has to be caught here: passed on, it would read as an empty string or vector, or raise
    // an error for a value record.
    if (value.IsNull()) {
      out.reset();
      return;
    }
    // The item is read aside and then moved in, so `out` keeps its former value when the read
    // throws.
    X item{};
    Codec<X>::Read(context, value, item);
    out = std::move(item);
  }
  static void Write(WriteContext& context, const std::optional<X>& value) {
    if (!value) {
      // A lone null gets its own record. Inside arrays, WriteElements has already filtered nulls
      // out and packs them into runs.
      context.WriteNull();
    } else {
      Codec<X>::Write(context, *value);
    }
  }
};

// ---------------------------------------------------------------------------------------------
// Records and enums

template <DescribedRecord R>
struct Codec<R> {
  static const TypeInfo& Info() { return RegisteredRecord<R>(); }
  static MemberType Declared() { return codec_detail::ClassDeclared(Info()); }
  static bool IsNull(const R&) { return false; }
  static void Read(ReadContext& context, const NrbfValue& value, R& out) {
    // The assertion sits in Read and Write and not on the struct, because the codec for
    // std::shared_ptr still needs Info() of reference records.
    static_assert(!IsReferenceRecord<R>(), "a reference record member is a std::shared_ptr");
    // A value record has no null state, so null is an error here and isn't turned into a zeroed
    // record.
    if (value.IsNull()) context.Fail("null stored where a " + Info().full_name + " value is expected");
    context.ReadValueRecord(context.NodeOf(value, Info().full_name), out);
  }
  static void Write(WriteContext& context, const R& value) {
    static_assert(!IsReferenceRecord<R>(), "a reference record member is a std::shared_ptr");
    // Written in place without sharing: two equal value records are stored twice.
    context.WriteRecord(Info(), &value);
  }
};

template <class U>
struct Codec<std::shared_ptr<U>> {
  static_assert(IsReferenceRecord<U>(), "std::shared_ptr members hold reference records");
  static const TypeInfo& Info() { return TypeOf<U>(); }
  static MemberType Declared() { return codec_detail::ClassDeclared(Info()); }
  static bool IsNull(const std::shared_ptr<U>& value) { return value == nullptr; }
  static void Read(ReadContext& context, const NrbfValue& value, std::shared_ptr<U>& out) {
    if (value.IsNull()) {
      out.reset();
      return;
    }
    // The same node gives the same pointer each time, so objects referenced from several places
    // stay one object.
    out = context.ReadSharedRecord<U>(context.NodeOf(value, Info().full_name));
  }
  static void Write(WriteContext& context, const std::shared_ptr<U>& value) {
    if (!value) {
      context.WriteNull();
      return;
    }
    // The pointer is captured by copy, so the record stays alive even if the callback runs after
    // the caller's pointer is gone.
    context.WriteShared(value.get(), Info(), [value](WriteContext& writer, std::int32_t id) {
      writer.WriteRecordWithId(TypeOf<U>(), value.get(), id);
    });
  }
};

template <DescribedEnum E>
struct Codec<E> {
  using Underlying = std::underlying_type_t<E>;
  static const TypeInfo& Info() { return RegisteredEnum<E>(); }
  static MemberType Declared() { return codec_detail::ClassDeclared(Info()); }
  static bool IsNull(const E&) { return false; }
  static void Read(ReadContext& context, const NrbfValue& value, E& out) {
    // Stored either as its underlying primitive or as a one-member class record ("value__").
    if (value.kind == NrbfValueKind::kReference &&
        context.Object(value.node).kind == NrbfObjectKind::kClass) {
      const ReadContext::Binding& binding = context.Bind(value.node);
      // A class record carries a type name, so it is checked against this enum. A bare primitive
      // has none and is accepted for its value alone.
      if (binding.stored != &Info()) {
        context.Fail("stored " + binding.stored->full_name + " cannot be read as " + Info().full_name);
      }
    }
    // The number must fit the underlying type, but it isn't matched against the named enumerators,
    // so an unlisted value passes through.
    out = static_cast<E>(codec_detail::ConvertPrimitive<Underlying>(context, context.PrimitiveOf(value)));
  }
  static void Write(WriteContext& context, const E& value) {
    context.WriteEnum(Info(), static_cast<std::int64_t>(static_cast<Underlying>(value)));
  }
};

// ---------------------------------------------------------------------------------------------
// Containers

template <class U>
struct Codec<std::vector<U>> {
  static const TypeInfo& Info() { return RegisteredArray<U>(); }
  static MemberType Declared() {
    const MemberType element = Codec<U>::Declared();
    // The element's declaration decides: int32_t elements give a primitive array, strings a string
    // array and AnyObject an object array. Records, enums and nested vectors end in the default
    // and are declared by their array type's name.
    switch (element.type) {
      case NrbfBinaryType::kPrimitive:
        return {NrbfBinaryType::kPrimitiveArray, element.primitive, nullptr};
      case NrbfBinaryType::kString:
        return {NrbfBinaryType::kStringArray, NrbfPrimitiveType::kNone, nullptr};
      case NrbfBinaryType::kObject:
        return {NrbfBinaryType::kObjectArray, NrbfPrimitiveType::kNone, nullptr};
      default:
        return codec_detail::ClassDeclared(Info());
    }
  }
  static bool IsNull(const std::vector<U>&) { return false; }
  static void Read(ReadContext& context, const NrbfValue& value, std::vector<U>& out) {
    // Cleared before the null test, so a stored null leaves an empty vector rather than the old
    // elements.
    out.clear();
    if (value.IsNull()) return;
    const std::uint32_t node = context.NodeOf(value, Info().full_name);
    codec_detail::ReadElements<U>(context, node, context.ArrayLength(node, Info().full_name), out);
  }
  static void Write(WriteContext& context, const std::vector<U>& value) {
    codec_detail::WriteArrayReference<U>(context, value);
  }
};

namespace codec_detail {

/// Reads a stored sequence (node `node`) into `out`, in any of the forms the school's editors
/// store one: a List`1 or an ArrayList (both `_items` and `_size`, of which only the first
/// `_size` items count), or a bare array. Elements convert as the elements of a U[] would.
template <class U, class Out>
void ReadSequence(ReadContext& context, std::uint32_t node, Out& out) {
  const NrbfObjectKind kind = context.Object(node).kind;
  if (kind == NrbfObjectKind::kArray || kind == NrbfObjectKind::kPrimitiveArray) {
    ReadElements<U>(context, node, context.ArrayLength(node, "a sequence"), out);
    return;
  }
  const TypeName& name = context.ParsedName(node);
  // ArrayList is accepted by its exact name, without type arguments or array suffix. Any other
  // class record has to be a List`1, or RequireGeneric is left to refuse it.
  if (name.definition != "System.Collections.ArrayList" || !name.arguments.empty() ||
      !name.array_suffix.empty()) {
    context.RequireGeneric(node, "System.Collections.Generic.List`1");
  }
  // Marks the list itself as being read; ReadElements marks the items array separately. A list
  // that contains itself is therefore met as a cycle.
  ReadContext::NodeScope scope(context, node);
  const auto items = context.FindMember(node, "_items");
  const auto size = context.FindMember(node, "_size");
  if (!items || !size) context.Fail("stored list lacks its _items or _size member");
  std::int32_t count = 0;
  Codec<std::int32_t>::Read(context, *size, count);
  // Checked before the casts to unsigned below, where -1 would become 4294967295.
  if (count < 0) context.Fail("stored list has a negative size");
  // A missing items array is acceptable when nothing is to be read from it. With a positive size,
  // null goes on to NodeOf.
  if (count == 0 && items->IsNull()) return;
  const std::uint32_t items_node = context.NodeOf(*items, "list items array");
  // The items array may be longer than the size, as spare capacity: with 4 slots and a size of 3,
  // three elements are read. A size beyond the array is an error.
  if (static_cast<std::uint32_t>(count) > context.ArrayLength(items_node, "list items array")) {
    context.Fail("stored list size exceeds its items array");
  }
  try {
    ReadElements<U>(context, items_node, static_cast<std::uint32_t>(count), out);
  } catch (SerializationError& error) {
    // Names the inner member, since the caller sees a plain sequence and adds just its own member
    // name.
    error.PrependPath("_items");
    throw;
  }
}

}  // namespace codec_detail

template <class U>
struct Codec<RecordList<U>> {
  static const TypeInfo& Info() { return RegisteredList<U>(); }
  static MemberType Declared() { return {NrbfBinaryType::kSystemClass, NrbfPrimitiveType::kNone, &Info()}; }
  static bool IsNull(const RecordList<U>&) { return false; }
  static void Read(ReadContext& context, const NrbfValue& value, RecordList<U>& out) {
    out.clear();
    if (value.IsNull()) return;
    codec_detail::ReadSequence<U>(context, context.NodeOf(value, "System.Collections.Generic.List`1"), out);
  }
  static void Write(WriteContext& context, const RecordList<U>& value) {
    context.WriteShared(&value, Info(),
                        [&value](WriteContext& writer, std::int32_t id) { WriteList(writer, value, id); });
  }

 private:
  static void WriteList(WriteContext& context, const RecordList<U>& value, std::int32_t id) {
    if (value.size() > 0x7FFFFFFF) throw SerializationError("list of more than 2^31-1 elements");
    // The values written below must come in the order of these headers: the items array, the size,
    // then the version.
    const WriteContext::MemberHeader headers[] = {
        {"_items", Codec<std::vector<U>>::Declared()},
        {"_size", Codec<std::int32_t>::Declared()},
        {"_version", Codec<std::int32_t>::Declared()},
    };
    context.BeginClass(id, Info(), headers, &Info());
    // The list was itself entered as a shared object under the same address. The array's different
    // type entry gives it an id of its own.
    codec_detail::WriteArrayReference<U>(context, value);
    context.Out().I32(static_cast<std::int32_t>(value.size()));
    context.Out().I32(0);
  }
};

template <class Map>
struct DictionaryCodec {
  using Key = typename Map::key_type;
  using Value = typename Map::mapped_type;
  static const TypeInfo& Info() { return RegisteredDictionary<Map>(); }
  static MemberType Declared() { return {NrbfBinaryType::kSystemClass, NrbfPrimitiveType::kNone, &Info()}; }
  static bool IsNull(const Map&) { return false; }
  static void Read(ReadContext& context, const NrbfValue& value, Map& out) {
    out.clear();
    if (value.IsNull()) return;
    const std::uint32_t node = context.NodeOf(value, "System.Collections.Generic.Dictionary`2");
    context.RequireGeneric(node, "System.Collections.Generic.Dictionary`2");
    ReadContext::NodeScope scope(context, node);
    const auto pairs = context.FindMember(node, "KeyValuePairs");
    // A dictionary without pairs, or with null in their place, reads as an empty map and not as an
    // error.
    if (!pairs || pairs->IsNull()) return;
    const std::uint32_t pairs_node = context.NodeOf(*pairs, "dictionary pairs array");
    const std::uint32_t count = context.ArrayLength(pairs_node, "dictionary pairs array");
    // A tree or hash node holds the pair and a few pointers.
    context.Charge(count, std::uint64_t{count} * (sizeof(typename Map::value_type) + 4 * sizeof(void*)));
    context.ForEachElement(pairs_node, count, [&](std::uint32_t index, const NrbfValue& slot) {
      try {
        const std::uint32_t pair = context.NodeOf(slot, "System.Collections.Generic.KeyValuePair`2");
        const auto key_slot = context.FindMember(pair, "key");
        const auto value_slot = context.FindMember(pair, "value");
        // Each pair is looked up by member name, so the order in which key and value were stored
        // doesn't matter.
        if (!key_slot || !value_slot) context.Fail("stored pair lacks its key or value");
        Key key{};
        Value item{};
        Codec<Key>::Read(context, *key_slot, key);
        Codec<Value>::Read(context, *value_slot, item);
        // emplace leaves the map unchanged when the key exists and reports false, so a repeated
        // key becomes an error instead of a silently dropped value.
        if (!out.emplace(std::move(key), std::move(item)).second)
          context.Fail("dictionary holds a key twice");
      } catch (SerializationError& error) {
        // The index is that of the pair, so an error in a key or value can be traced to its entry
        // even when the key is unreadable.
        error.PrependPath("KeyValuePairs[" + std::to_string(index) + "]");
        throw;
      }
    });
  }
  static void Write(WriteContext& context, const Map& value) {
    context.WriteShared(&value, Info(),
                        [&value](WriteContext& writer, std::int32_t id) { WriteMap(writer, value, id); });
  }

 private:
  static void WriteMap(WriteContext& context, const Map& value, std::int32_t id) {
    if (value.size() > 0x7FFFFFFF) throw SerializationError("dictionary of more than 2^31-1 entries");
    const TypeInfo& pair_info = RegisteredKeyValuePair<Map>();
    // The pair type's entry leads to the entry of the pairs array, which serves both as the
    // declared member type and as the array's identity in WriteShared.
    const TypeInfo& pairs_info = *pair_info.element;
    const WriteContext::MemberHeader headers[] = {
        {"Version", Codec<std::int32_t>::Declared()},
        {"Comparer", Codec<AnyObject>::Declared()},
        {"HashSize", Codec<std::int32_t>::Declared()},
        {"KeyValuePairs", {NrbfBinaryType::kSystemClass, NrbfPrimitiveType::kNone, &pairs_info}},
    };
    const auto count = static_cast<std::int32_t>(value.size());
    NrbfByteWriter& out = context.Out();
    context.BeginClass(id, Info(), headers, &Info());
    out.I32(0);
    context.WriteNull();  // the default comparer of the key type
    // Readers that rebuild the table ignore the pairs when the size is 0.
    out.I32(count == 0 ? 0 : std::max(count, 3));
    // Passes the address of the map a second time. The entry of the pairs array keeps it distinct
    // from the dictionary, and the map must stay unchanged until the callback has run.
    context.WriteShared(&value, pairs_info,
                        [&value, &pair_info](WriteContext& writer, std::int32_t pairs_id) {
                          WritePairs(writer, value, pair_info, pairs_id);
                        });
  }

  static void WritePairs(WriteContext& context, const Map& value, const TypeInfo& pair_info,
                         std::int32_t id) {
    NrbfByteWriter& out = context.Out();
    out.Record(NrbfRecordType::kBinaryArray);
    out.I32(id);
    out.U8(static_cast<std::uint8_t>(NrbfArrayType::kSingle));
    out.I32(1);
    out.I32(static_cast<std::int32_t>(value.size()));
    out.U8(static_cast<std::uint8_t>(NrbfBinaryType::kSystemClass));
    out.String(pair_info.full_name);
    const WriteContext::MemberHeader pair_headers[] = {{"key", Codec<Key>::Declared()},
                                                       {"value", Codec<Value>::Declared()}};
    // The pairs follow the container's iteration order: sorted by key for std::map, unspecified
    // for std::unordered_map, whose output may therefore vary between equal maps.
    for (const auto& [key, item] : value) {
      // Each pair is a class record and needs an id of its own. Its key and value must follow at
      // once, in the order of the headers.
      context.BeginClass(context.NewId(), pair_info, pair_headers, &pair_info);
      Codec<Key>::Write(context, key);
      Codec<Value>::Write(context, item);
    }
  }
};

template <class K, class V, class C, class A>
struct Codec<std::map<K, V, C, A>> : DictionaryCodec<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct Codec<std::unordered_map<K, V, H, E, A>> : DictionaryCodec<std::unordered_map<K, V, H, E, A>> {};

// ---------------------------------------------------------------------------------------------
// Boxing and the type-erased operations of registry entries

template <class T>
AnyObject AnyObject::Box(T value) {
  return AnyObject(TypeOf<T>(), std::make_shared<T>(std::move(value)));
}

template <class T>
AnyObject AnyObject::Share(std::shared_ptr<T> record) {
  // A null pointer becomes a null AnyObject. Wrapping it with a type would give an object that
  // claims a type but has no record.
  if (!record) return {};
  return AnyObject(TypeOf<T>(), std::move(record));
}

namespace codec_detail {

/// read_any of any codec-readable type: reads node `node` as an X.
template <class X>
AnyObject ReadAnyAs(ReadContext& context, std::uint32_t node) {
  X value{};
  // Codecs expect a stored value, not a node number, so the node is dressed up as a reference to
  // itself.
  Codec<X>::Read(context, ReferenceTo(node), value);
  return AnyObject::Box(std::move(value));
}

/// write_any of types written as records (enums, value records, containers).
template <class X>
void WriteAnyAs(WriteContext& context, const AnyObject& value) {
  // Dereferenced unchecked, so the object must hold an X. The registry entry that supplies this
  // function has to be the one for the type held.
  Codec<X>::Write(context, *value.As<X>());
}

/// write_any of primitives: a boxed primitive in an object position.
template <class X>
void WriteAnyBoxed(WriteContext& context, const AnyObject& value) {
  Codec<X>::WriteBoxed(context, *value.As<X>());
}

template <class R>
AnyObject ReadAnyRecord(ReadContext& context, std::uint32_t node) {
  if constexpr (IsReferenceRecord<R>()) {
    // Reference records keep their identity even in an object position: the box shares the record
    // that typed members of the same node receive. Value records below are copied into a new box.
    return AnyObject::Share(context.ReadSharedRecord<R>(node));
  } else {
    R value = MakeZeroed<R>();
    context.ReadValueRecord(node, value);
    return AnyObject::Box(std::move(value));
  }
}

template <class R>
void WriteAnyRecord(WriteContext& context, const AnyObject& value) {
  if constexpr (IsReferenceRecord<R>()) {
    // Goes through the pointer codec so that the record is written once and referenced afterwards;
    // Codec<R>::Write refuses reference records at compile time.
    Codec<std::shared_ptr<R>>::Write(context, value.Shared<R>());
  } else {
    context.WriteRecord(TypeOf<R>(), value.Raw());
  }
}

}  // namespace codec_detail

// ---------------------------------------------------------------------------------------------
// Template members of the contexts, reader and store

template <class U>
void ReadContext::ReadValueRecord(std::uint32_t node, U& out) {
  const Binding& binding = Bind(node);
  // The type check comes before `out` is touched, so a record of a foreign type leaves the target
  // as it was.
  CheckProduct(binding, TypeOf<U>(), node);
  NodeScope scope(*this, node);
  // Starts from a zeroed record, so members missing from the stream read as zero and not as the
  // constructor's defaults.
  out = MakeZeroed<U>();
  BuildRecord(node, binding, &out, sizeof(U));
}

template <class U>
std::shared_ptr<U> ReadContext::ReadSharedRecord(std::uint32_t node) {
  // States from kShared upwards double as an index: kShared + 2 means the finished record at
  // shared_[2]. Lower states mean that no finished record exists yet.
  if (const std::uint32_t state = states_[node]; state >= kShared) {
    // Shared gives an empty pointer when the finished record has another C++ type, which happens
    // if two members of different types refer to one object.
    std::shared_ptr<U> record = shared_[state - kShared].template Shared<U>();
    if (!record) Fail("object " + std::to_string(Object(node).id) + " is referenced as two different types");
    return record;
  }
  const Binding& binding = Bind(node);
  CheckProduct(binding, TypeOf<U>(), node);
  NodeScope scope(*this, node);
  auto record = std::make_shared<U>(MakeZeroed<U>());
  BuildRecord(node, binding, record.get(), sizeof(U) + 2 * sizeof(void*));
  shared_.push_back(AnyObject::Share(record));
  // Set after the record is complete, so a reference back to it while it is being built meets the
  // open scope and not a half-filled record. The scope is still open here, so closing it must
  // leave this state in place.
  states_[node] = kShared + static_cast<std::uint32_t>(shared_.size() - 1);
  return record;
}

template <class T>
void MemberReader::ReadSlot(const NrbfValue& slot, std::string_view name, T& out) const {
  try {
    // All typed reads of the reader pass through here, so a member's name enters the error path in
    // one place.
    Codec<T>::Read(context_, slot, out);
  } catch (SerializationError& error) {
    error.PrependPath(name);
    throw;
  }
}

template <class T>
T MemberReader::Get(std::string_view name) const {
  const auto slot = Find(name);
  // Absence is an error here, while TryGet below reports it as false. A member stored as null
  // counts as present in both.
  if (!slot) {
    context_.Fail("member '" + std::string(name) + "' not found in " + std::string(StoredTypeName()));
  }
  T out{};
  ReadSlot(*slot, name, out);
  return out;
}

template <class T>
T MemberReader::GetAt(std::size_t index) const {
  const std::string_view name = NameAt(index);
  T out{};
  // Reads by position without a search by name, so the later ones of repeated names can be reached
  // too. The index must be below Count().
  ReadSlot(context_.Document().Member(context_.Object(node_), index), name, out);
  return out;
}

template <class T>
bool MemberReader::TryGet(std::string_view name, T& out) const {
  const auto slot = Find(name);
  // `out` keeps its value when the member is missing, so callers can set a default beforehand.
  if (!slot) return false;
  ReadSlot(*slot, name, out);
  return true;
}

template <class T>
void MemberStore::Add(std::string_view name, T value) {
  using Stored = std::remove_cvref_t<T>;
  // The value is copied or moved into shared ownership because the entry runs after the caller's
  // object may have changed or gone.
  auto holder = std::make_shared<Stored>(std::move(value));
  // Kept until the write ends: arrays and reference records inside are written later.
  entries_.push_back({std::string(name), Codec<Stored>::Declared(), [holder](WriteContext& context) {
                        // Comes before Write, since Write may queue callbacks that hold the
                        // address of the value and run after this entry is destroyed.
                        context.KeepAlive(holder);
                        Codec<Stored>::Write(context, *holder);
                      }});
}

inline void MemberStore::Add(std::string_view name, const char* text) {
  // Without this overload the template would deduce a pointer type, for which there is no codec.
  Add(name, std::string(text));
}
