#pragma once

#include <memory>
#include <string_view>
#include <typeindex>

#include "persistence/serialization/TypeInfo.h"

/// A value of any registered type, or null: what a member declared System.Object holds
/// ("scene_data", the entries of an object sequence). Copies share the boxed value, as a
/// boxed value does in the stream; reference records keep their identity.
class AnyObject {
 public:
  AnyObject() = default;
  /// `value` must point at an object of `type`'s C++ type.
  AnyObject(const TypeInfo& type, std::shared_ptr<void> value) : type_(&type), value_(std::move(value)) {}

  /// Boxes a copy of `value`; T must be registered (see `TypeOf`).
  template <class T>
  [[nodiscard]] static AnyObject Box(T value);
  /// Wraps a reference record without copying it; null gives a null object.
  template <class T>
  [[nodiscard]] static AnyObject Share(std::shared_ptr<T> record);

  [[nodiscard]] bool IsNull() const { return type_ == nullptr; }
  /// The boxed value's type; null for a null object.
  [[nodiscard]] const TypeInfo* Type() const { return type_; }
  /// The stored type name, or empty for null.
  [[nodiscard]] std::string_view TypeName() const {
    return type_ ? std::string_view(type_->full_name) : std::string_view();
  }

  template <class T>
  [[nodiscard]] bool Is() const {
    return type_ != nullptr && type_->cpp_type == std::type_index(typeid(T));
  }
  /// The value when it is a T, else null.
  template <class T>
  [[nodiscard]] const T* As() const {
    return Is<T>() ? static_cast<const T*>(value_.get()) : nullptr;
  }
  template <class T>
  [[nodiscard]] T* AsMutable() {
    return Is<T>() ? static_cast<T*>(value_.get()) : nullptr;
  }
  /// Shared ownership of the value when it is a T, else null.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> Shared() const {
    return Is<T>() ? std::static_pointer_cast<T>(value_) : nullptr;
  }
  [[nodiscard]] const void* Raw() const { return value_.get(); }

 private:
  const TypeInfo* type_ = nullptr;
  std::shared_ptr<void> value_;
};
