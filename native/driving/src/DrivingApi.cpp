// The exported entry points: handle checks and the boundary no exception may cross.
#include <cstdint>
#include <memory>
#include <new>

#include "native/driving/driving.h"
#include "native/driving/src/Vehicle.h"

namespace driving {
namespace {

// The null and alignment tests come first because IsLive() is called on the object the handle
// points to.
Vehicle* FromHandle(void* handle) {
  if (handle == nullptr || reinterpret_cast<std::uintptr_t>(handle) % alignof(Vehicle) != 0) return nullptr;
  auto* vehicle = static_cast<Vehicle*>(handle);
  return vehicle->IsLive() ? vehicle : nullptr;
}

}  // namespace

extern "C" {

DRIVING_API void* InstantiateVehicle(void) {
  try {
    // Ownership passes to the caller here and comes back only through DestroyVehicle.
    return std::make_unique<Vehicle>().release();
  } catch (...) {
    // A failed allocation or a throwing constructor ends as a null handle, which the other entry
    // points turn into a no-op.
    return nullptr;
  }
}

DRIVING_API void SetupVehicle(void* handle, EngineParam* param) {
  Vehicle* vehicle = FromHandle(handle);
  if (vehicle == nullptr || param == nullptr) return;
  vehicle->Setup(*param);
}

DRIVING_API int32_t UpdateVehicle(void* handle, EngineInout* inout) {
  Vehicle* vehicle = FromHandle(handle);
  if (vehicle == nullptr || inout == nullptr) return 0;
  // A 0 can mean a rejected argument as well as a Step that returned false.
  return vehicle->Step(*inout) ? 1 : 0;
}

DRIVING_API int32_t DestroyVehicle(void* handle) {
  Vehicle* vehicle = FromHandle(handle);
  if (vehicle == nullptr) return 0;
  // Deletes the vehicle on return, so the handle must not be used again.
  std::unique_ptr<Vehicle> owned(vehicle);
  return 1;
}

}  // extern "C"
}  // namespace driving
