#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Wire-level enumerations of the binary object stream (MS-NRBF), with their published values.

/// Kind of a record; the first byte of every record.
enum class NrbfRecordType : std::uint8_t {
  kSerializedStreamHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembers = 2,
  kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleObject = 16,
  kArraySingleString = 17,
  kMethodCall = 21,
  kMethodReturn = 22,
};

/// Declared type of a class member or array element.
enum class NrbfBinaryType : std::uint8_t {
  kPrimitive = 0,
  kString = 1,
  kObject = 2,
  kSystemClass = 3,
  kClass = 4,
  kObjectArray = 5,
  kStringArray = 6,
  kPrimitiveArray = 7,
};

/// Primitive value encodings. kNone marks "not a primitive" in our own tables; 4 is unused.
enum class NrbfPrimitiveType : std::uint8_t {
  kNone = 0,
  kBoolean = 1,
  kByte = 2,
  kChar = 3,
  kDecimal = 5,
  kDouble = 6,
  kInt16 = 7,
  kInt32 = 8,
  kInt64 = 9,
  kSByte = 10,
  kSingle = 11,
  kTimeSpan = 12,
  kDateTime = 13,
  kUInt16 = 14,
  kUInt32 = 15,
  kUInt64 = 16,
  kNull = 17,
  kString = 18,
};

/// Shape of a BinaryArray record.
enum class NrbfArrayType : std::uint8_t {
  kSingle = 0,
  kJagged = 1,
  kRectangular = 2,
  kSingleOffset = 3,
  kJaggedOffset = 4,
  kRectangularOffset = 5,
};

/// True for the primitive codes a stream may carry as a value (1..18 without 4 and 17/18).
[[nodiscard]] bool IsValuePrimitive(NrbfPrimitiveType type);
/// Encoded size in bytes of a fixed-size primitive; 0 for the variable-size ones (Char, Decimal).
[[nodiscard]] std::size_t PrimitiveSize(NrbfPrimitiveType type);
/// The .NET full name of a primitive type ("System.Int32"); empty for kNone/kNull.
[[nodiscard]] std::string_view PrimitiveTypeName(NrbfPrimitiveType type);
/// Readable name of a record kind for messages.
[[nodiscard]] std::string_view RecordTypeName(NrbfRecordType type);

/// Library name the stream uses for the system library's types.
inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
