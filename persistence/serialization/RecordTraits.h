#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "persistence/serialization/NrbfFormat.h"

/// Whether a record is copied on assignment (held inline) or shared (held by std::shared_ptr).
enum class RecordKind : std::uint8_t { kValue, kReference };

/// Describes a stored record or enum to the registry. Specialise it beside the type:
///
///   template <> struct RecordType<PersistentColor> {
///     static constexpr RecordKind kKind = RecordKind::kValue;
///     static void Describe(RecordBuilder<PersistentColor>& b) {
///       b.Name("Plintor.PersistentColor", kSceneEditorLibrary)
///           .Member("serialized", &PersistentColor::serialized)
///           .Member("r", &PersistentColor::r);  // ...
///     }
///   };
///
/// Enums give only `static void Describe(EnumBuilder<E>& b)` with their name. A record may
/// add `static T Zeroed()` when `T{}` (or `T(ZeroInit{})`) is not all zero.
template <class T>
struct RecordType {
  static constexpr bool kUndescribed = true;
};

template <class T>
concept Described = !requires {
  RecordType<T>::kUndescribed;
};
template <class T>
concept DescribedRecord = Described<T> && std::is_class_v<T> && requires {
  RecordType<T>::kKind;
};
template <class T>
concept DescribedEnum = Described<T> && std::is_enum_v<T>;

template <class T>
constexpr bool IsReferenceRecord() {
  if constexpr (DescribedRecord<T>) {
    return RecordType<T>::kKind == RecordKind::kReference;
  } else {
    return false;
  }
}

/// How a read result of record type T is held: shared for reference records, by value else.
template <class T>
using Held = std::conditional_t<IsReferenceRecord<T>(), std::shared_ptr<T>, T>;

/// Tag of the constructor that leaves every field zero: a record whose default constructor
/// sets defaults provides `explicit T(ZeroInit)` (with `{}` member initialisers only), because a
/// record read from a file gets exactly its stored members and nothing else.
struct ZeroInit {
  explicit ZeroInit() = default;
};

/// A record as the stream reader creates it: all fields zero, false or null.
template <class T>
T MakeZeroed() {
  if constexpr (requires { RecordType<T>::Zeroed(); }) {
    return RecordType<T>::Zeroed();
  } else if constexpr (std::is_constructible_v<T, ZeroInit>) {
    return T(ZeroInit{});
  } else {
    return T{};
  }
}

/// The C++ types that map to .NET primitives.
template <class T>
concept NetArithmetic = std::is_same_v<T, bool> || std::is_same_v<T, char16_t> ||
    std::is_floating_point_v<T> ||
    (std::is_integral_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
     !std::is_same_v<T, char8_t> && !std::is_same_v<T, char32_t>);

template <NetArithmetic T>
constexpr NrbfPrimitiveType PrimitiveOf() {
  if constexpr (std::is_same_v<T, bool>) {
    return NrbfPrimitiveType::kBoolean;
  } else if constexpr (std::is_same_v<T, char16_t>) {
    return NrbfPrimitiveType::kChar;
  } else if constexpr (std::is_same_v<T, float>) {
    return NrbfPrimitiveType::kSingle;
  } else if constexpr (std::is_floating_point_v<T>) {
    static_assert(sizeof(T) == 8, "long double has no stored form");
    return NrbfPrimitiveType::kDouble;
  } else if constexpr (std::is_signed_v<T>) {
    if constexpr (sizeof(T) == 1) return NrbfPrimitiveType::kSByte;
    if constexpr (sizeof(T) == 2) return NrbfPrimitiveType::kInt16;
    if constexpr (sizeof(T) == 4) return NrbfPrimitiveType::kInt32;
    if constexpr (sizeof(T) == 8) return NrbfPrimitiveType::kInt64;
  } else {
    if constexpr (sizeof(T) == 1) return NrbfPrimitiveType::kByte;
    if constexpr (sizeof(T) == 2) return NrbfPrimitiveType::kUInt16;
    if constexpr (sizeof(T) == 4) return NrbfPrimitiveType::kUInt32;
    if constexpr (sizeof(T) == 8) return NrbfPrimitiveType::kUInt64;
  }
}
