/*
 * Passes topUp through the clone map when the component is copied.
 */
#include "vehicle/cameras/GodLook.h"

#include "platform/core/CloneMap.h"

void GodLook::RemapReferences(const engine::CloneMap& map) {
  map.Remap(topUp);
}
