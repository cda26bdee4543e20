#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

/// A native library loaded by path with the system's loader, one instance per path in a
/// process-wide cache, whose entry points are resolved by name. Main thread only.
class DllInvoker {
 public:
  /// The cached invoker for path, or a new one (loaded now) that is cached and returned.
  [[nodiscard]] static std::shared_ptr<DllInvoker> GetInvoker(const std::string& dll_path);

  explicit DllInvoker(std::string dll_path);
  /// Frees nothing: only Dispose of a cached invoker frees its library.
  ~DllInvoker();
  DllInvoker(const DllInvoker&) = delete;
  DllInvoker& operator=(const DllInvoker&) = delete;

  /// The entry point api_name as a function pointer of type Fn; null (logged) when the
  /// library is not loaded or has no such entry.
  template <class Fn>
  [[nodiscard]] Fn Invoke(std::string_view api_name) const {
    return reinterpret_cast<Fn>(Lookup(api_name));
  }
  /// Takes the invoker out of the cache, tells DisposedEvent and frees the library; nothing
  /// when its path is no longer cached (the library then stays loaded).
  void Dispose();

  [[nodiscard]] const std::string& Path() const { return path_; }
  [[nodiscard]] bool IsLoaded() const { return handle_ != nullptr; }

  /// Fired with the path when an invoker is released from the cache.
  std::function<void(const std::string&)> DisposedEvent;

  /// How often a library was loaded by any invoker (for tests of the cache).
  [[nodiscard]] static int LoadCount() { return load_count_; }
  /// Empties the cache without freeing anything (tests).
  static void ForgetCache() { Cache().clear(); }

 private:
  using Symbol = void (*)();
  [[nodiscard]] Symbol Lookup(std::string_view api_name) const;
  void Release();
  static std::map<std::string, std::shared_ptr<DllInvoker>, std::less<>>& Cache();

  std::string path_;
  void* handle_ = nullptr;
  bool released_ = false;
  static inline int load_count_ = 0;
};
