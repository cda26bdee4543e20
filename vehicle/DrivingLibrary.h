#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "native/driving/driving.h"

/// The native vehicle-model library's four entry points, resolved once for the process by
/// absolute path: the setting "vehicle.driving_library" when set, else the built library,
/// else "libdriving.so" beside the executable or in its "../lib". A missing library or
/// entry point is logged once; callers then get null and leave the car standing.
class DrivingLibrary {
 public:
  using InstantiateFn = void* (*)();
  using SetupFn = void (*)(void*, driving::EngineParam*);
  using UpdateFn = std::int32_t (*)(void*, driving::EngineInout*);
  using DestroyFn = std::int32_t (*)(void*);

  /// The loaded library, or null when it could not be loaded (logged on the first call).
  [[nodiscard]] static const DrivingLibrary* Get();
  /// The path the library is (or would be) loaded from.
  [[nodiscard]] static std::filesystem::path LibraryPath();
  /// Loads the library at an absolute path and resolves the entry points; none, with the
  /// reason in error, when that fails. Get() keeps the first result for the process.
  [[nodiscard]] static std::optional<DrivingLibrary> Open(const std::filesystem::path& path,
                                                          std::string& error);

  InstantiateFn InstantiateVehicle = nullptr;
  SetupFn SetupVehicle = nullptr;
  UpdateFn UpdateVehicle = nullptr;
  DestroyFn DestroyVehicle = nullptr;
};
