#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "persistence/serialization/NrbfDocument.h"
#include "persistence/serialization/NrbfFormat.h"

class AnyObject;
class MemberReader;
class MemberStore;
class ReadContext;
class WriteContext;
struct TypeInfo;

/// How a registered type is held in C++ and stored in the stream.
enum class TypeKind : std::uint8_t {
  kPrimitive,        // bool, integers, floats, char16_t; .NET primitives
  kString,           // std::string (System.String)
  kObject,           // AnyObject (System.Object): any registered type or null
  kEnum,             // scoped enum with an integer underlying type
  kValueRecord,      // a record copied on assignment, held inline
  kReferenceRecord,  // a record shared by reference, held by std::shared_ptr
  kList,             // RecordList<T> (System.Collections.Generic.List`1)
  kArray,            // std::vector<T> (T[])
  kDictionary,       // std::map / std::unordered_map (System.Collections.Generic.Dictionary`2)
  kKeyValuePair,     // the pair records inside a stored dictionary
  kOther,            // wire-only helpers (date, time span, decimal)
};

/// The declared type of a member or array element as the writer states it in class metadata,
/// and as the parser needs it for classes stored without member types.
struct MemberType {
  NrbfBinaryType type = NrbfBinaryType::kObject;
  NrbfPrimitiveType primitive = NrbfPrimitiveType::kNone;
  /// kClass / kSystemClass: the declared type (its full name and library).
  const TypeInfo* info = nullptr;
};

/// Reads and writes one member of a record, type-erased. Built by `RecordBuilder`.
class MemberAccessor {
 public:
  virtual ~MemberAccessor() = default;
  [[nodiscard]] virtual MemberType Declared() const = 0;
  /// False for a schema entry: a stored member the type knows by name but keeps no field for.
  [[nodiscard]] virtual bool HasField() const { return true; }
  virtual void Read(ReadContext& context, const NrbfValue& value, void* record) const = 0;
  virtual void Write(WriteContext& context, const void* record) const = 0;
};

struct MemberDescriptor {
  std::string name;
  std::unique_ptr<MemberAccessor> accessor;
};

/// One entry of the type registry: a stored type name bound to a C++ type and the operations
/// that read and write it. Entries live as long as the process and never move.
struct TypeInfo {
  /// Stored full type name ("Plintor.PersistentColor", "System.Collections.Generic.List`1[[...]]").
  std::string full_name;
  /// Full name of the stored library; `kSystemLibrary` for system types.
  std::string library;
  /// Canonical lookup key (full name without assembly qualifications).
  std::string key;
  /// Further canonical keys that bind to this type.
  std::vector<std::string> aliases;
  TypeKind kind = TypeKind::kOther;
  /// kPrimitive: its code; kEnum: the underlying type's code.
  NrbfPrimitiveType primitive = NrbfPrimitiveType::kNone;
  std::type_index cpp_type{typeid(void)};
  /// Member table (member-wise records) or stored-member schema (surrogate and system types).
  std::vector<MemberDescriptor> members;
  /// Self-reading records: they take their stored members themselves, by name.
  std::function<void(void* record, MemberReader& members)> self_read;
  std::function<void(const void* record, MemberStore& store)> self_write;
  /// Element type (kList, kArray; the value type of kDictionary), key type (kDictionary).
  const TypeInfo* element = nullptr;
  const TypeInfo* key_type = nullptr;
  /// Reads object node `node` (already bound to this type or to a surrogate producing it)
  /// into a boxed value.
  AnyObject (*read_any)(ReadContext& context, std::uint32_t node) = nullptr;
  /// Writes a boxed value of this type in a member position declared System.Object.
  void (*write_any)(WriteContext& context, const AnyObject& value) = nullptr;

  [[nodiscard]] bool IsSystem() const;
  [[nodiscard]] bool IsRecord() const {
    return kind == TypeKind::kValueRecord || kind == TypeKind::kReferenceRecord;
  }
  /// The member of that stored name, or null.
  [[nodiscard]] const MemberDescriptor* FindMember(std::string_view name) const;
  /// "full name, library": the form generic type arguments take.
  [[nodiscard]] std::string QualifiedName() const;
};
