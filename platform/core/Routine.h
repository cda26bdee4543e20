#pragma once

#include <coroutine>
#include <utility>

namespace engine {

namespace detail {
struct RoutineTask;
}

/// A routine: a C++20 coroutine returning Routine, run by its owning behaviour
/// (Behaviour::StartRoutine). It may `co_await` a Wait (Wait.h) or another Routine, which
/// then runs nested until it ends. A routine ends when its body returns, when it is stopped,
/// or when its owner is destroyed or its object deactivated; its frame (and every nested
/// frame) is destroyed then, running local destructors.
///
/// Member-function routines may use `this` freely (they never outlive the owner). A lambda
/// coroutine must not capture by reference anything that dies before it.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  /// Resumes the awaiting routine when a nested one ends, so nesting costs no frame.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    promise_type() = default;
    promise_type(const promise_type&) = delete;
    ~promise_type();

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    /// Logs the exception and ends the whole routine (the awaiting routines too).
    void unhandled_exception();

    /// The scheduler's record shared by the whole chain of nested routines.
    detail::RoutineTask* task = nullptr;
    /// The routine awaiting this one (none for the outermost).
    Handle continuation;
    /// The nested routine this one awaits; owned, destroyed with this frame.
    Handle child;
  };

  /// Awaiting a Routine runs it at once, nested, and resumes the caller when it ends.
  struct NestedAwaiter {
    explicit NestedAwaiter(Handle child) : child_(child) {}
    NestedAwaiter(const NestedAwaiter&) = delete;
    ~NestedAwaiter();
    bool await_ready() const noexcept { return !child_; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept;

   private:
    Handle child_;
    Handle parent_;
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Gives up ownership of the (not yet started) coroutine.
  [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }
  [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }

  NestedAwaiter operator co_await() && { return NestedAwaiter(Release()); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

}  // namespace engine
