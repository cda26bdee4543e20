#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

/// A completion callback of a voice prompt that can be compared: two callbacks are equal when
/// they are the same member operation on the same object (Member), or copies of one callable
/// (the constructor). A member callback on a scene object or component does nothing once its
/// target is destroyed. An empty callback is none.
class SpeechCallback {
 public:
  SpeechCallback() = default;
  SpeechCallback(std::nullptr_t) {}  // NOLINT: reads like "no callback"
  /// A callback equal only to its own copies.
  SpeechCallback(std::function<void()> call)  // NOLINT: implicit, like std::function
      : call_(call ? std::make_shared<std::function<void()>>(std::move(call)) : nullptr) {
    target_ = call_.get();
  }

  /// `Method` called on `target`; equal to every other Member<Method>(target).
  template <auto Method, class T>
  [[nodiscard]] static SpeechCallback Member(T& target) {
    SpeechCallback callback;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      callback.call_ = std::make_shared<std::function<void()>>([handle = engine::Ref<T>(&target)] {
        if (T* alive = handle.Get()) (alive->*Method)();
      });
    } else {
      callback.call_ = std::make_shared<std::function<void()>>([&target] { (target.*Method)(); });
    }
    callback.target_ = &target;
    callback.operation_ = OperationTag<Method>();
    return callback;
  }

  explicit operator bool() const { return call_ != nullptr; }
  /// Calls it; nothing for none.
  void operator()() const {
    if (call_) (*call_)();
  }
  /// Both none, or the same operation on the same object.
  friend bool operator==(const SpeechCallback& a, const SpeechCallback& b) {
    return a.target_ == b.target_ && a.operation_ == b.operation_;
  }

 private:
  template <auto Method>
  static const void* OperationTag() {
    static const char tag = 0;
    return &tag;
  }

  std::shared_ptr<std::function<void()>> call_;
  const void* target_ = nullptr;
  const void* operation_ = nullptr;
};
