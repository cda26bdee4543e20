#pragma once

namespace ManagerTools {

/// Base of plain objects that exist once per process: created with T's parameterless
/// constructor on first access and kept until the process ends. Main thread only.
template <class T>
class Singleton {
 public:
  /// The one T, created on first access.
  [[nodiscard]] static T& Instance() {
    static T instance;
    return instance;
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;

 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;
};

}  // namespace ManagerTools
