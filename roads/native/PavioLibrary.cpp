#include "roads/native/PavioLibrary.h"

#include <filesystem>
#include <system_error>

#include "platform/base/Settings.h"
#include "roads/native/DllInvoker.h"

std::string PavioLibrary::LibraryPath() {
  if (auto configured = engine::Settings::Find("roads.pavio_library"); configured && !configured->empty()) {
    return *configured;
  }
#ifdef DF_PAVIO_LIBRARY
  return DF_PAVIO_LIBRARY;
#else
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("libpavio.so") : (exe.parent_path() / "libpavio.so").string();
#endif
}

std::shared_ptr<DllInvoker> PavioLibrary::Invoker() {
  // Held here as well as in the invoker cache, and never disposed of: spline handles live in
  // components that may outlast any one road system, so the library stays for the process.
  static const std::shared_ptr<DllInvoker> invoker = DllInvoker::GetInvoker(LibraryPath());
  return invoker;
}
