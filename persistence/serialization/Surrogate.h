#pragma once

#include "persistence/serialization/SerializationFwd.h"
#include "persistence/serialization/TypeInfo.h"

/// A per-type record reader and writer that works on named members instead of the record's
/// fields. Registered for a stored type; its product may be another C++ type (the placement
/// component's surrogate produces a `LocalTransform`).
class SurrogateBase {
 public:
  virtual ~SurrogateBase() = default;
  /// The C++ type the reading direction builds and the writing direction takes.
  [[nodiscard]] virtual const TypeInfo& Product() const = 0;
  /// Fills `product` (zeroed, of the product type) from the stored members.
  virtual void ReadInto(void* product, MemberReader& members) const = 0;
  /// Adds the members of `product` to `store`, in stored order.
  virtual void WriteFrom(const void* product, MemberStore& store) const = 0;
};

/// Typed base of surrogates: implement the two directions on T.
template <class T>
class RecordSurrogate : public SurrogateBase {
 public:
  /// Writing direction: adds exactly the stored members of `value`, in order.
  virtual void GetObjectData(const T& value, MemberStore& store) const = 0;
  /// Reading direction: `value` arrives with every field zero (no constructor run); the
  /// surrogate fills it from the members. A missing or unconvertible member fails the read
  /// (the `MemberReader` getters throw).
  virtual void SetObjectData(T& value, MemberReader& members) const = 0;

  [[nodiscard]] const TypeInfo& Product() const final { return TypeOf<T>(); }
  void ReadInto(void* product, MemberReader& members) const final {
    SetObjectData(*static_cast<T*>(product), members);
  }
  void WriteFrom(const void* product, MemberStore& store) const final {
    GetObjectData(*static_cast<const T*>(product), store);
  }
};
