#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "persistence/serialization/Codec.h"
#include "persistence/serialization/RecordTraits.h"
#include "persistence/serialization/TypeRegistry.h"

/// Fatal registration error: a programmer error in a type description.
[[noreturn]] void FailRegistration(const std::string& message);

/// A stored member bound to a field of R.
template <class R, class F>
class FieldAccessor final : public MemberAccessor {
 public:
  explicit FieldAccessor(F R::*field) : field_(field) {
    // Registered eagerly so that the stored names of member types bind before any read.
    static_cast<void>(Codec<F>::Info());
  }
  [[nodiscard]] MemberType Declared() const override { return Codec<F>::Declared(); }
  void Read(ReadContext& context, const NrbfValue& value, void* record) const override {
    Codec<F>::Read(context, value, static_cast<R*>(record)->*field_);
  }
  void Write(WriteContext& context, const void* record) const override {
    Codec<F>::Write(context, static_cast<const R*>(record)->*field_);
  }

 private:
  F R::*field_;
};

/// A stored member known by name and type only (surrogate-read and system types).
template <class F>
class SchemaAccessor final : public MemberAccessor {
 public:
  /// `eager` registers F at once; the registry's own built-ins pass false.
  explicit SchemaAccessor(bool eager = true) {
    if (eager) static_cast<void>(Codec<F>::Info());
  }
  [[nodiscard]] MemberType Declared() const override { return Codec<F>::Declared(); }
  [[nodiscard]] bool HasField() const override { return false; }
  void Read(ReadContext&, const NrbfValue&, void*) const override {}
  void Write(WriteContext&, const void*) const override {}
};

/// Fills the registry entry of record R from `RecordType<R>::Describe`.
template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(TypeInfo& info) : info_(info) {}

  /// The stored full type name and library; must come first.
  RecordBuilder& Name(std::string_view full_name, std::string_view library) {
    info_.full_name = full_name;
    info_.library = library;
    return *this;
  }
  /// Another stored full name that binds to R.
  RecordBuilder& Alias(std::string_view full_name) {
    info_.aliases.emplace_back(full_name);
    return *this;
  }
  /// A stored member read into and written from `field`.
  template <class F>
  RecordBuilder& Member(std::string_view name, F R::*field) {
    return Add(name, std::make_unique<FieldAccessor<R, F>>(field));
  }
  /// A stored member of type F that R keeps no field for (read by a surrogate, or ignored).
  template <class F>
  RecordBuilder& Schema(std::string_view name) {
    return Add(name, std::make_unique<SchemaAccessor<F>>());
  }
  /// R reads and writes its stored members itself, by name.
  RecordBuilder& SelfReading(void (R::*read)(MemberReader&), void (R::*write)(MemberStore&) const) {
    info_.self_read = [read](void* record, MemberReader& members) {
      (static_cast<R*>(record)->*read)(members);
    };
    info_.self_write = [write](const void* record, MemberStore& store) {
      (static_cast<const R*>(record)->*write)(store);
    };
    return *this;
  }
  /// Registers types that R's System.Object members may hold, so their names bind.
  template <class... U>
  RecordBuilder& Knows() {
    (static_cast<void>(TypeOf<U>()), ...);
    return *this;
  }

 private:
  RecordBuilder& Add(std::string_view name, std::unique_ptr<MemberAccessor> accessor) {
    if (info_.full_name.empty()) FailRegistration("Name() must come before the members of a record");
    if (info_.FindMember(name) != nullptr) {
      FailRegistration("member '" + std::string(name) + "' declared twice in " + info_.full_name);
    }
    info_.members.push_back({std::string(name), std::move(accessor)});
    return *this;
  }

  TypeInfo& info_;
};

/// Fills the registry entry of enum E.
template <class E>
class EnumBuilder {
 public:
  explicit EnumBuilder(TypeInfo& info) : info_(info) {}
  EnumBuilder& Name(std::string_view full_name, std::string_view library) {
    info_.full_name = full_name;
    info_.library = library;
    return *this;
  }
  EnumBuilder& Alias(std::string_view full_name) {
    info_.aliases.emplace_back(full_name);
    return *this;
  }

 private:
  TypeInfo& info_;
};

namespace codec_detail {

/// The registry entry of C++ type X when present, else a new one made by `fill`.
template <class X, class Fill>
const TypeInfo& RegisterOnce(Fill&& fill) {
  TypeRegistry& registry = TypeRegistry::Global();
  if (const TypeInfo* found = registry.FindByCppType(typeid(X))) return *found;
  TypeInfo& info = registry.Insert(typeid(X));
  fill(info);
  if (info.full_name.empty())
    FailRegistration(std::string("type registered without a name: ") + typeid(X).name());
  registry.IndexKeys(info);
  return info;
}

/// Caches a registry entry; registration may re-enter for recursive types, which find the
/// entry already inserted.
template <class X, class Fill>
const TypeInfo& CachedEntry(const TypeInfo*& cache, Fill&& fill) {
  if (cache == nullptr) cache = &RegisterOnce<X>(std::forward<Fill>(fill));
  return *cache;
}

/// Tag type standing for a stored KeyValuePair`2 record of a dictionary type.
template <class Map>
struct KeyValuePairOf {};
template <class Map>
struct KeyValuePairArrayOf {};

}  // namespace codec_detail

template <class R>
const TypeInfo& RegisteredRecord() {
  static const TypeInfo* cache = nullptr;
  return codec_detail::CachedEntry<R>(cache, [](TypeInfo& info) {
    info.kind = IsReferenceRecord<R>() ? TypeKind::kReferenceRecord : TypeKind::kValueRecord;
    info.read_any = &codec_detail::ReadAnyRecord<R>;
    info.write_any = &codec_detail::WriteAnyRecord<R>;
    RecordBuilder<R> builder(info);
    RecordType<R>::Describe(builder);
  });
}

template <class E>
const TypeInfo& RegisteredEnum() {
  static const TypeInfo* cache = nullptr;
  return codec_detail::CachedEntry<E>(cache, [](TypeInfo& info) {
    using Underlying = std::underlying_type_t<E>;
    info.kind = TypeKind::kEnum;
    info.primitive = PrimitiveOf<Underlying>();
    info.read_any = &codec_detail::ReadAnyAs<E>;
    info.write_any = &codec_detail::WriteAnyAs<E>;
    EnumBuilder<E> builder(info);
    RecordType<E>::Describe(builder);
    info.members.push_back({"value__", std::make_unique<SchemaAccessor<Underlying>>()});
  });
}

template <class U>
const TypeInfo& RegisteredArray() {
  static const TypeInfo* cache = nullptr;
  return codec_detail::CachedEntry<std::vector<U>>(cache, [](TypeInfo& info) {
    const TypeInfo& element = TypeOf<U>();
    info.kind = TypeKind::kArray;
    info.element = &element;
    info.full_name = element.full_name + "[]";
    info.library = element.library;
    info.read_any = &codec_detail::ReadAnyAs<std::vector<U>>;
    info.write_any = &codec_detail::WriteAnyAs<std::vector<U>>;
  });
}

template <class U>
const TypeInfo& RegisteredList() {
  static const TypeInfo* cache = nullptr;
  return codec_detail::CachedEntry<RecordList<U>>(cache, [](TypeInfo& info) {
    const TypeInfo& element = TypeOf<U>();
    info.kind = TypeKind::kList;
    info.element = &element;
    info.full_name = "System.Collections.Generic.List`1[[" + element.QualifiedName() + "]]";
    info.library = kSystemLibrary;
    info.read_any = &codec_detail::ReadAnyAs<RecordList<U>>;
    info.write_any = &codec_detail::WriteAnyAs<RecordList<U>>;
    info.members.push_back({"_items", std::make_unique<SchemaAccessor<std::vector<U>>>()});
    info.members.push_back({"_size", std::make_unique<SchemaAccessor<std::int32_t>>()});
    info.members.push_back({"_version", std::make_unique<SchemaAccessor<std::int32_t>>()});
  });
}

template <class Map>
const TypeInfo& RegisteredKeyValuePair() {
  using Key = typename Map::key_type;
  using Value = typename Map::mapped_type;
  static const TypeInfo* cache = nullptr;
  return codec_detail::CachedEntry<codec_detail::KeyValuePairOf<Map>>(cache, [](TypeInfo& info) {
    info.kind = TypeKind::kKeyValuePair;
    info.full_name = "System.Collections.Generic.KeyValuePair`2[[" + TypeOf<Key>().QualifiedName() + "],[" +
                     TypeOf<Value>().QualifiedName() + "]]";
    info.library = kSystemLibrary;
    info.members.push_back({"key", std::make_unique<SchemaAccessor<Key>>()});
    info.members.push_back({"value", std::make_unique<SchemaAccessor<Value>>()});
    static const TypeInfo* array_cache = nullptr;
    const TypeInfo& pair = info;
    info.element = &codec_detail::CachedEntry<codec_detail::KeyValuePairArrayOf<Map>>(
        array_cache, [&pair](TypeInfo& array) {
          array.kind = TypeKind::kArray;
          array.element = &pair;
          array.full_name = pair.full_name + "[]";
          array.library = kSystemLibrary;
        });
  });
}

template <class Map>
const TypeInfo& RegisteredDictionary() {
  using Key = typename Map::key_type;
  using Value = typename Map::mapped_type;
  static const TypeInfo* cache = nullptr;
  return codec_detail::CachedEntry<Map>(cache, [](TypeInfo& info) {
    info.kind = TypeKind::kDictionary;
    info.key_type = &TypeOf<Key>();
    info.element = &TypeOf<Value>();
    info.full_name = "System.Collections.Generic.Dictionary`2[[" + info.key_type->QualifiedName() + "],[" +
                     info.element->QualifiedName() + "]]";
    info.library = kSystemLibrary;
    info.read_any = &codec_detail::ReadAnyAs<Map>;
    info.write_any = &codec_detail::WriteAnyAs<Map>;
    info.members.push_back({"Version", std::make_unique<SchemaAccessor<std::int32_t>>()});
    info.members.push_back({"Comparer", std::make_unique<SchemaAccessor<AnyObject>>()});
    info.members.push_back({"HashSize", std::make_unique<SchemaAccessor<std::int32_t>>()});
    info.members.push_back({"KeyValuePairs", std::make_unique<SchemaAccessor<AnyObject>>()});
    static_cast<void>(RegisteredKeyValuePair<Map>());
  });
}
