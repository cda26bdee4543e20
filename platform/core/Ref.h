#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Object.h"

namespace engine {

/// Weak handle to a scene object or component. Reads as none (false, Get() == nullptr) as
/// soon as destruction of the target is requested, including a deferred Destroy and the
/// destruction of a scene on load. Copying shares one life record; the check is O(1).
/// T may be incomplete where a Ref<T> is only declared or copied.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads like a null pointer on purpose
  /// Handle to target; a null target gives none.
  Ref(T* target) : target_(target) {  // NOLINT: implicit, like a raw pointer
    if (target_ != nullptr) life_ = AsObject(target_)->Life();
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT

  /// Upcast from a handle to a derived type.
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : target_(other.target_), life_(other.life_) {}  // NOLINT

  /// The target, or nullptr once it is destroyed.
  [[nodiscard]] T* Get() const { return (life_ && life_->alive) ? target_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  /// Programmer error on a none handle (asserted).
  T* operator->() const {
    T* target = Get();
    assert(target != nullptr && "Ref<T>: the target is destroyed; test the handle first");
    return target;
  }
  T& operator*() const { return *operator->(); }

  void Reset() {
    target_ = nullptr;
    life_.reset();
  }

  /// Same live target, or both none (a destroyed target equals none).
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(AsObjectOrNull(Get())) ==
           static_cast<const void*>(AsObjectOrNull(other.Get()));
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  /// Compares with a raw pointer: equal when it points at this live target.
  bool operator==(const T* other) const { return Get() == other; }

 private:
  template <class U>
  friend class Ref;

  static const Object* AsObject(const T* p) { return static_cast<const Object*>(p); }
  template <class U>
  static const Object* AsObjectOrNull(const U* p) {
    return p == nullptr ? nullptr : static_cast<const Object*>(p);
  }

  T* target_ = nullptr;
  std::shared_ptr<const detail::LifeState> life_;
};

/// Checked downcast: none when the handle is none or the target is not a To.
template <class To, class From>
[[nodiscard]] Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace engine
