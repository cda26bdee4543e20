/*
 * Builds a binary object stream piece by piece: each call appends its bytes to one writer at once
 * and returns the builder, so the order of calls is the order in the stream. Nothing is checked or
 * completed, so ids, counts and nesting are up to the test, which can also get them wrong on
 * purpose. A usual chain starts with `Header`, adds libraries and records with their values, and
 * finishes with `End` before `Bytes` copies the result.
 */
#pragma once

// Writes raw records for tests: hand-made streams with record kinds or faults that no
// producer writes on its own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/serialization/NrbfByteWriter.h"
#include "persistence/serialization/NrbfFormat.h"

class StreamBuilder {
 public:
  // `ClassInfo` writes just the name; `Class` also writes the type and those further fields that
  // the type calls for, and ignores the others.
  struct Member {
    std::string name;
    NrbfBinaryType type;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::kNone;  // kPrimitive, kPrimitiveArray
    std::string class_name;                                  // kSystemClass, kClass
    std::int32_t library = 0;                                // kClass
  };

  // `root` is the id of the object that the stream stands for, so a later record must carry it.
  // The version numbers are parameters so that a test can write an unsupported one.
  StreamBuilder& Header(std::int32_t root = 1, std::int32_t major = 1, std::int32_t minor = 0) {
    out_.Record(NrbfRecordType::kSerializedStreamHeader);
    out_.I32(root);
    out_.I32(-1);
    out_.I32(major);
    out_.I32(minor);
    return *this;
  }
  StreamBuilder& Library(std::int32_t id, std::string_view name) {
    out_.Record(NrbfRecordType::kBinaryLibrary);
    out_.I32(id);
    out_.String(name);
    return *this;
  }
  /// ClassWithMembersAndTypes (library > 0) or SystemClassWithMembersAndTypes (library 0);
  /// the member values follow.
  StreamBuilder& Class(std::int32_t id, std::string_view name, const std::vector<Member>& members,
                       std::int32_t library) {
    out_.Record(library != 0 ? NrbfRecordType::kClassWithMembersAndTypes
                             : NrbfRecordType::kSystemClassWithMembersAndTypes);
    ClassInfo(id, name, members);
    // All type bytes come first and the details follow in a second pass, as the format lays them
    // out. For an Int32 member and a class member this gives two type bytes, then the primitive
    // code, then the class name and its library id.
    for (const auto& member : members) out_.U8(static_cast<std::uint8_t>(member.type));
    for (const auto& member : members) {
      switch (member.type) {
        case NrbfBinaryType::kPrimitive:
        case NrbfBinaryType::kPrimitiveArray:
          out_.U8(static_cast<std::uint8_t>(member.primitive));
          break;
        case NrbfBinaryType::kSystemClass:
          out_.String(member.class_name);
          break;
        case NrbfBinaryType::kClass:
          out_.String(member.class_name);
          out_.I32(member.library);
          break;
        // The other types have no details, so nothing is written for them.
        default:
          break;
      }
    }
    // A system class belongs to no library record, so the id is left out; otherwise it should
    // match an id given to `Library`.
    if (library != 0) out_.I32(library);
    return *this;
  }
  /// ClassWithMembers (library > 0) or SystemClassWithMembers: no member types.
  StreamBuilder& UntypedClass(std::int32_t id, std::string_view name, const std::vector<std::string>& names,
                              std::int32_t library) {
    out_.Record(library != 0 ? NrbfRecordType::kClassWithMembers : NrbfRecordType::kSystemClassWithMembers);
    std::vector<Member> members;
    // `kObject` only fills the field that `Member` requires; it never reaches the stream, because
    // `ClassInfo` writes names alone.
    for (const auto& n : names) members.push_back({n, NrbfBinaryType::kObject});
    ClassInfo(id, name, members);
    if (library != 0) out_.I32(library);
    return *this;
  }
  // Starts another object with the layout of an earlier class record, whose id is `metadata`. Only
  // the values follow, in that record's member order.
  StreamBuilder& ClassWithId(std::int32_t id, std::int32_t metadata) {
    out_.Record(NrbfRecordType::kClassWithId);
    out_.I32(id);
    out_.I32(metadata);
    return *this;
  }
  StreamBuilder& String(std::int32_t id, std::string_view text) {
    out_.Record(NrbfRecordType::kBinaryObjectString);
    out_.I32(id);
    out_.String(text);
    return *this;
  }
  StreamBuilder& Reference(std::int32_t id) {
    out_.Record(NrbfRecordType::kMemberReference);
    out_.I32(id);
    return *this;
  }
  StreamBuilder& Null() {
    out_.Record(NrbfRecordType::kObjectNull);
    return *this;
  }
  // The count takes one byte, so this form covers at most 255 nulls; `Nulls` writes four bytes for
  // longer runs.
  StreamBuilder& Nulls256(std::uint8_t count) {
    out_.Record(NrbfRecordType::kObjectNullMultiple256);
    out_.U8(count);
    return *this;
  }
  StreamBuilder& Nulls(std::int32_t count) {
    out_.Record(NrbfRecordType::kObjectNullMultiple);
    out_.I32(count);
    return *this;
  }
  // Carries its own type code and no object id, so it can stand where a member is declared as a
  // plain object.
  StreamBuilder& BoxedInt(std::int32_t value) {
    out_.Record(NrbfRecordType::kMemberPrimitiveTyped);
    out_.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::kInt32));
    out_.I32(value);
    return *this;
  }
  // The length comes from `values`, so unlike in `ObjectArray` it agrees with the elements
  // written.
  StreamBuilder& IntArray(std::int32_t id, const std::vector<std::int32_t>& values) {
    out_.Record(NrbfRecordType::kArraySinglePrimitive);
    out_.I32(id);
    out_.I32(static_cast<std::int32_t>(values.size()));
    out_.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::kInt32));
    for (const auto v : values) out_.I32(v);
    return *this;
  }
  /// ArraySingleObject / ArraySingleString header; the elements follow.
  StreamBuilder& ObjectArray(std::int32_t id, std::int32_t length, bool strings = false) {
    out_.Record(strings ? NrbfRecordType::kArraySingleString : NrbfRecordType::kArraySingleObject);
    out_.I32(id);
    // Taken as given; the caller must append elements that fill it, and a run of nulls counts as
    // many times as it says.
    out_.I32(length);
    return *this;
  }
  /// BinaryArray header with an element type that needs no extra information (or a
  /// primitive); lower bounds are written for the offset shapes.
  StreamBuilder& BinaryArray(std::int32_t id, NrbfArrayType shape, const std::vector<std::int32_t>& lengths,
                             NrbfBinaryType element, NrbfPrimitiveType primitive = NrbfPrimitiveType::kNone,
                             const std::vector<std::int32_t>& lower_bounds = {}) {
    out_.Record(NrbfRecordType::kBinaryArray);
    out_.I32(id);
    out_.U8(static_cast<std::uint8_t>(shape));
    // The rank is the number of lengths: {2, 3} writes 2, then 2 and 3. Lower bounds are written
    // whenever they are passed, whatever the shape, so the caller must give one per dimension for
    // the offset shapes and none for the others.
    out_.I32(static_cast<std::int32_t>(lengths.size()));
    for (const auto length : lengths) out_.I32(length);
    for (const auto bound : lower_bounds) out_.I32(bound);
    out_.U8(static_cast<std::uint8_t>(element));
    // The primitive code is present for these two element types only; written for another, it
    // would be read as the start of the next record.
    if (element == NrbfBinaryType::kPrimitive || element == NrbfBinaryType::kPrimitiveArray) {
      out_.U8(static_cast<std::uint8_t>(primitive));
    }
    return *this;
  }
  StreamBuilder& End() {
    out_.Record(NrbfRecordType::kMessageEnd);
    return *this;
  }

  // These append bare values without a record type, for members whose type the class record
  // already states. The comma expression drops the writer's result and returns the builder.
  StreamBuilder& U8(std::uint8_t v) { return out_.U8(v), *this; }
  StreamBuilder& I32(std::int32_t v) { return out_.I32(v), *this; }
  StreamBuilder& F32(float v) { return out_.F32(v), *this; }
  StreamBuilder& Text(std::string_view text) { return out_.String(text), *this; }

  // Does not add the end record, so a stream without `End` is cut short, which a test may want.
  [[nodiscard]] std::vector<std::uint8_t> Bytes() const { return out_.Bytes(); }

 private:
  // The part shared by the typed and untyped class records: id, name, member count, then the
  // member names in the order in which their values must follow.
  void ClassInfo(std::int32_t id, std::string_view name, const std::vector<Member>& members) {
    out_.I32(id);
    out_.String(name);
    out_.I32(static_cast<std::int32_t>(members.size()));
    for (const auto& member : members) out_.String(member.name);
  }

  NrbfByteWriter out_;
};
