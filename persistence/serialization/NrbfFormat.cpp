/*
 * Answers questions about the format's type codes: whether a primitive code stands for a value,
 * how many bytes it takes, and what primitives and record types are called. The functions are
 * plain lookups without shared state. A code they don't know gives false, 0, an empty name or a
 * fallback text instead of an error, so callers have to test for those results.
 */
#include "persistence/serialization/NrbfFormat.h"

bool IsValuePrimitive(NrbfPrimitiveType type) {
  const auto code = static_cast<std::uint8_t>(type);
  // The codes run from 1 to 16 with a gap at 4, which the format leaves unassigned. Null (17) and
  // String (18) lie outside, as neither is an inline value.
  return code >= 1 && code <= 16 && code != 4;
}

// Width in bytes of a fixed-size primitive, so ten Int32 elements take 10 * 4 = 40 bytes.
std::size_t PrimitiveSize(NrbfPrimitiveType type) {
  switch (type) {
    case NrbfPrimitiveType::kBoolean:
    case NrbfPrimitiveType::kByte:
    case NrbfPrimitiveType::kSByte:
      return 1;
    case NrbfPrimitiveType::kInt16:
    case NrbfPrimitiveType::kUInt16:
      return 2;
    case NrbfPrimitiveType::kInt32:
    case NrbfPrimitiveType::kUInt32:
    case NrbfPrimitiveType::kSingle:
      return 4;
    case NrbfPrimitiveType::kInt64:
    case NrbfPrimitiveType::kUInt64:
    case NrbfPrimitiveType::kDouble:
    case NrbfPrimitiveType::kTimeSpan:
    case NrbfPrimitiveType::kDateTime:
      return 8;
    // Char (one to four UTF-8 bytes) and Decimal (length-prefixed text) vary in length and end up
    // here with String and unknown codes. A result of 0 means "no fixed size", so it can't be used
    // to step over a value.
    default:
      return 0;
  }
}

// The views refer to string literals, so they stay valid for the whole run and can be kept without
// a copy.
std::string_view PrimitiveTypeName(NrbfPrimitiveType type) {
  switch (type) {
    case NrbfPrimitiveType::kBoolean:
      return "System.Boolean";
    case NrbfPrimitiveType::kByte:
      return "System.Byte";
    case NrbfPrimitiveType::kChar:
      return "System.Char";
    case NrbfPrimitiveType::kDecimal:
      return "System.Decimal";
    case NrbfPrimitiveType::kDouble:
      return "System.Double";
    case NrbfPrimitiveType::kInt16:
      return "System.Int16";
    case NrbfPrimitiveType::kInt32:
      return "System.Int32";
    case NrbfPrimitiveType::kInt64:
      return "System.Int64";
    case NrbfPrimitiveType::kSByte:
      return "System.SByte";
    case NrbfPrimitiveType::kSingle:
      return "System.Single";
    case NrbfPrimitiveType::kTimeSpan:
      return "System.TimeSpan";
    case NrbfPrimitiveType::kDateTime:
      return "System.DateTime";
    case NrbfPrimitiveType::kUInt16:
      return "System.UInt16";
    case NrbfPrimitiveType::kUInt32:
      return "System.UInt32";
    case NrbfPrimitiveType::kUInt64:
      return "System.UInt64";
    // String has a name although IsValuePrimitive rejects it, so a non-empty name does not prove
    // an inline value.
    case NrbfPrimitiveType::kString:
      return "System.String";
    default:
      return {};
  }
}

std::string_view RecordTypeName(NrbfRecordType type) {
  switch (type) {
    case NrbfRecordType::kSerializedStreamHeader:
      return "SerializedStreamHeader";
    case NrbfRecordType::kClassWithId:
      return "ClassWithId";
    case NrbfRecordType::kSystemClassWithMembers:
      return "SystemClassWithMembers";
    case NrbfRecordType::kClassWithMembers:
      return "ClassWithMembers";
    case NrbfRecordType::kSystemClassWithMembersAndTypes:
      return "SystemClassWithMembersAndTypes";
    case NrbfRecordType::kClassWithMembersAndTypes:
      return "ClassWithMembersAndTypes";
    case NrbfRecordType::kBinaryObjectString:
      return "BinaryObjectString";
    case NrbfRecordType::kBinaryArray:
      return "BinaryArray";
    case NrbfRecordType::kMemberPrimitiveTyped:
      return "MemberPrimitiveTyped";
    case NrbfRecordType::kMemberReference:
      return "MemberReference";
    case NrbfRecordType::kObjectNull:
      return "ObjectNull";
    case NrbfRecordType::kMessageEnd:
      return "MessageEnd";
    case NrbfRecordType::kBinaryLibrary:
      return "BinaryLibrary";
    case NrbfRecordType::kObjectNullMultiple256:
      return "ObjectNullMultiple256";
    case NrbfRecordType::kObjectNullMultiple:
      return "ObjectNullMultiple";
    case NrbfRecordType::kArraySinglePrimitive:
      return "ArraySinglePrimitive";
    case NrbfRecordType::kArraySingleObject:
      return "ArraySingleObject";
    case NrbfRecordType::kArraySingleString:
      return "ArraySingleString";
    case NrbfRecordType::kMethodCall:
      return "MethodCall";
    case NrbfRecordType::kMethodReturn:
      return "MethodReturn";
  }
  // Reached by a value cast to the enum that matches no case. With no default label above, a
  // compiler that warns about unhandled enumerators can point out a newly added record type.
  return "unknown record";
}
