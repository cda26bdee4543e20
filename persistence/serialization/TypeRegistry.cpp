#include "persistence/serialization/TypeRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "persistence/serialization/RecordType.h"
#include "persistence/serialization/TypeName.h"
#include "platform/base/Log.h"

namespace {

template <class T>
void AddBuiltin(TypeRegistry& registry, TypeKind kind, NrbfPrimitiveType primitive,
                std::string_view full_name, bool index = true) {
  TypeInfo& info = registry.Insert(typeid(T));
  info.kind = kind;
  info.primitive = primitive;
  info.full_name = full_name;
  info.library = kSystemLibrary;
  info.read_any = &codec_detail::ReadAnyAs<T>;
  if constexpr (requires(WriteContext & context, const T& value) { Codec<T>::WriteBoxed(context, value); }) {
    info.write_any = &codec_detail::WriteAnyBoxed<T>;
    // A primitive stored as a record of its own (a boxed root) holds one member.
    info.members.push_back({"m_value", std::make_unique<SchemaAccessor<T>>(false)});
  } else {
    info.write_any = &codec_detail::WriteAnyAs<T>;
  }
  if (index) registry.IndexKeys(info);
}

}  // namespace

void FailRegistration(const std::string& message) {
  engine::Log::Error("Type registration error: " + message);
  std::fprintf(stderr, "Type registration error: %s\n", message.c_str());
  std::abort();
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

TypeRegistry::TypeRegistry() {
  using P = NrbfPrimitiveType;
  constexpr auto kPrimitive = TypeKind::kPrimitive;
  AddBuiltin<bool>(*this, kPrimitive, P::kBoolean, "System.Boolean");
  AddBuiltin<std::uint8_t>(*this, kPrimitive, P::kByte, "System.Byte");
  AddBuiltin<std::int8_t>(*this, kPrimitive, P::kSByte, "System.SByte");
  AddBuiltin<char16_t>(*this, kPrimitive, P::kChar, "System.Char");
  AddBuiltin<std::int16_t>(*this, kPrimitive, P::kInt16, "System.Int16");
  AddBuiltin<std::uint16_t>(*this, kPrimitive, P::kUInt16, "System.UInt16");
  AddBuiltin<std::int32_t>(*this, kPrimitive, P::kInt32, "System.Int32");
  AddBuiltin<std::uint32_t>(*this, kPrimitive, P::kUInt32, "System.UInt32");
  AddBuiltin<std::int64_t>(*this, kPrimitive, P::kInt64, "System.Int64");
  AddBuiltin<std::uint64_t>(*this, kPrimitive, P::kUInt64, "System.UInt64");
  AddBuiltin<float>(*this, kPrimitive, P::kSingle, "System.Single");
  AddBuiltin<double>(*this, kPrimitive, P::kDouble, "System.Double");
  // The other spelling of the 64-bit integers reads and writes alike; boxed values come back
  // as the sized types above.
  if constexpr (!std::is_same_v<long long, std::int64_t>) {
    AddBuiltin<long long>(*this, kPrimitive, P::kInt64, "System.Int64", false);
    AddBuiltin<unsigned long long>(*this, kPrimitive, P::kUInt64, "System.UInt64", false);
  } else {
    AddBuiltin<long>(*this, kPrimitive, P::kInt64, "System.Int64", false);
    AddBuiltin<unsigned long>(*this, kPrimitive, P::kUInt64, "System.UInt64", false);
  }
  AddBuiltin<NetDateTime>(*this, kPrimitive, P::kDateTime, "System.DateTime");
  AddBuiltin<NetTimeSpan>(*this, kPrimitive, P::kTimeSpan, "System.TimeSpan");
  AddBuiltin<NetDecimal>(*this, kPrimitive, P::kDecimal, "System.Decimal");
  AddBuiltin<std::string>(*this, TypeKind::kString, P::kNone, "System.String");
  TypeInfo& object = Insert(typeid(AnyObject));
  object.kind = TypeKind::kObject;
  object.full_name = "System.Object";
  object.library = kSystemLibrary;
  IndexKeys(object);
}

const TypeInfo* TypeRegistry::FindByKey(std::string_view key) const {
  const auto found = by_key_.find(std::string(key));
  if (found != by_key_.end()) return found->second;
  // A generic instance or array whose arguments are stored under an alias binds to the
  // instance of the arguments' own names. Every part is shorter than the key, so the
  // recursion ends.
  std::optional<TypeName> name = TypeName::Parse(key);
  if (!name || (name->arguments.empty() && name->array_suffix.empty())) return nullptr;
  bool renamed = false;
  const auto own_key = [&](std::string& part) {
    const TypeInfo* bound = part.size() < key.size() ? FindByKey(part) : nullptr;
    if (bound == nullptr) return false;
    renamed = renamed || bound->key != part;
    part = bound->key;
    return true;
  };
  if (name->arguments.empty() && !own_key(name->definition)) return nullptr;
  for (std::string& argument : name->arguments)
    if (!own_key(argument)) return nullptr;
  if (!renamed) return nullptr;
  const auto primary = by_key_.find(name->Canonical());
  return primary == by_key_.end() ? nullptr : primary->second;
}

const TypeInfo* TypeRegistry::FindByCppType(std::type_index type) const {
  const auto found = by_cpp_.find(type);
  return found == by_cpp_.end() ? nullptr : found->second;
}

TypeInfo& TypeRegistry::Insert(std::type_index type) {
  if (by_cpp_.contains(type)) FailRegistration(std::string("C++ type registered twice: ") + type.name());
  types_.push_back(std::make_unique<TypeInfo>());
  TypeInfo& info = *types_.back();
  info.cpp_type = type;
  by_cpp_.emplace(type, &info);
  return info;
}

void TypeRegistry::IndexKey(TypeInfo& info, const std::string& key, bool shared_name) {
  const auto [found, inserted] = by_key_.emplace(key, &info);
  if (!inserted && found->second != &info && !shared_name) {
    FailRegistration("stored type name '" + key + "' bound to two C++ types");
  }
}

void TypeRegistry::IndexKeys(TypeInfo& info) {
  const auto key = TypeName::CanonicalOf(info.full_name);
  if (!key) FailRegistration("malformed stored type name '" + info.full_name + "'");
  info.key = *key;
  const bool shared_name = info.kind == TypeKind::kList || info.kind == TypeKind::kArray ||
                           info.kind == TypeKind::kDictionary || info.kind == TypeKind::kKeyValuePair;
  IndexKey(info, info.key, shared_name);
  for (auto& alias : info.aliases) {
    const auto alias_key = TypeName::CanonicalOf(alias);
    if (!alias_key) FailRegistration("malformed alias '" + alias + "' of " + info.full_name);
    alias = *alias_key;
    IndexKey(info, alias, false);
  }
}

void TypeRegistry::AddAlias(const TypeInfo& entry, std::string_view full_name) {
  TypeInfo& info = *by_cpp_.at(entry.cpp_type);
  const auto key = TypeName::CanonicalOf(full_name);
  if (!key) FailRegistration("malformed alias '" + std::string(full_name) + "' of " + info.full_name);
  info.aliases.push_back(*key);
  IndexKey(info, *key, false);
}
