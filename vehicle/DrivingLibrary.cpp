/*
 * Picks a path for the vehicle-model shared object, loads it with dlopen and turns four exported
 * names into typed function pointers. Get() runs LibraryPath() and then Open() a single time and
 * keeps the outcome, success or failure. LibraryPath() only chooses; a failed load surfaces in
 * Open() as text in error, which Get() logs.
 */
#include "vehicle/DrivingLibrary.h"

#include <dlfcn.h>

#include <system_error>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"

namespace {

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // An empty folder makes the candidates built from it relative, and Open() then refuses them.
  return error ? std::filesystem::path() : exe.parent_path();
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

template <class Fn>
bool Resolve(void* handle, const char* name, Fn& out, std::string& error) {
  out = reinterpret_cast<Fn>(dlsym(handle, name));
  if (out == nullptr) error = std::string("entry point ") + name + " is missing";
  return out != nullptr;
}

}  // namespace

std::filesystem::path DrivingLibrary::LibraryPath() {
  if (auto configured = engine::Settings::Find("vehicle.driving_library");
      configured && !configured->empty()) {
    // Returned without a file check, so a wrong setting fails in Open() under its own name and no
    // other library is loaded in its place.
    return *configured;
  }
#ifdef DF_DRIVING_LIBRARY
  if (IsFile(DF_DRIVING_LIBRARY)) return DF_DRIVING_LIBRARY;
#endif
  const auto folder = ExecutableFolder();
  for (const auto& candidate : {folder / "libdriving.so", folder / ".." / "lib" / "libdriving.so"}) {
    // Turns /app/bin/../lib/libdriving.so into /app/lib/libdriving.so.
    if (IsFile(candidate)) return candidate.lexically_normal();
  }
#ifdef DF_DRIVING_LIBRARY
  return DF_DRIVING_LIBRARY;
#else
  return folder / "libdriving.so";
#endif
}

std::optional<DrivingLibrary> DrivingLibrary::Open(const std::filesystem::path& path, std::string& error) {
  // A bare or relative name would let the loader search its own paths; only an exact file
  // is taken.
  if (!path.is_absolute()) {
    error = "the library path \"" + path.string() + "\" is not absolute";
    return std::nullopt;
  }
  // RTLD_NOW makes an unresolved function symbol fail here and not at a call while driving;
  // RTLD_LOCAL keeps the library's symbols out of later lookups by other libraries.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = "cannot load \"" + path.string() + "\": " + (reason != nullptr ? reason : "unknown error");
    return std::nullopt;
  }
  // The library stays loaded for the process: every car keeps using its entry points.
  DrivingLibrary library;
  // Stops at the first missing name, so error tells which one; the handle is then closed and the
  // partly filled object dropped.
  if (Resolve(handle, "InstantiateVehicle", library.InstantiateVehicle, error) &&
      Resolve(handle, "SetupVehicle", library.SetupVehicle, error) &&
      Resolve(handle, "UpdateVehicle", library.UpdateVehicle, error) &&
      Resolve(handle, "DestroyVehicle", library.DestroyVehicle, error)) {
    return library;
  }
  dlclose(handle);
  return std::nullopt;
}

const DrivingLibrary* DrivingLibrary::Get() {
  static const std::optional<DrivingLibrary> loaded = [] {
    std::string error;
    auto library = Open(LibraryPath(), error);
    if (library) return library;
    engine::Log::Error("Vehicle model: " + error +
                       "; cars will not move. Set \"vehicle.driving_library\" "
                       "to the absolute path of libdriving.so.");
    return library;
  }();
  return loaded ? &*loaded : nullptr;
}
