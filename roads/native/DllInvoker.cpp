#include "roads/native/DllInvoker.h"

#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <utility>

#include "platform/base/Log.h"

std::map<std::string, std::shared_ptr<DllInvoker>, std::less<>>& DllInvoker::Cache() {
  static std::map<std::string, std::shared_ptr<DllInvoker>, std::less<>> cache;
  return cache;
}

std::shared_ptr<DllInvoker> DllInvoker::GetInvoker(const std::string& dll_path) {
  auto& cache = Cache();
  if (const auto it = cache.find(dll_path); it != cache.end()) return it->second;
  auto invoker = std::make_shared<DllInvoker>(dll_path);
  cache.emplace(dll_path, invoker);
  return invoker;
}

DllInvoker::DllInvoker(std::string dll_path) : path_(std::move(dll_path)) {
  // Only an exact file is loaded: a bare or relative name would let the loader search its
  // own paths.
  if (!std::filesystem::path(path_).is_absolute()) {
    engine::Log::Error("LoadLibrary Failed ! " + path_ + " (not an absolute path)");
    return;
  }
  handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  ++load_count_;
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    engine::Log::Error("LoadLibrary Failed ! " + path_ +
                       (reason != nullptr ? std::string(" (") + reason + ")" : ""));
  }
}

// An invoker in the cache is owned by it, so one that is destroyed is no longer cached (or the
// cache itself is going at exit): its library stays loaded, as for a disposed invoker whose
// path was dropped.
DllInvoker::~DllInvoker() = default;

DllInvoker::Symbol DllInvoker::Lookup(std::string_view api_name) const {
  const std::string name(api_name);
  void* address = nullptr;
  std::string error = "library not loaded";
  if (handle_ != nullptr) {
    dlerror();
    address = dlsym(handle_, name.c_str());
    const char* reason = dlerror();
    error = reason != nullptr ? reason : (address == nullptr ? "no such entry point" : "");
  }
  if (address == nullptr) {
    engine::Log::Error("Invoke  " + name + " ," + std::to_string(reinterpret_cast<std::uintptr_t>(address)) +
                       "," + error);
    return nullptr;
  }
  return reinterpret_cast<Symbol>(address);
}

void DllInvoker::Dispose() {
  Release();
}

void DllInvoker::Release() {
  if (released_) return;
  auto& cache = Cache();
  const auto it = cache.find(path_);
  if (it == cache.end() || it->second.get() != this) return;
  released_ = true;
  // Keep this invoker alive through the erase: the cache may hold its last owner.
  const std::shared_ptr<DllInvoker> keep = it->second;
  cache.erase(it);
  if (DisposedEvent) DisposedEvent(path_);
  if (handle_ != nullptr) {
    dlclose(handle_);
    handle_ = nullptr;
  }
}
