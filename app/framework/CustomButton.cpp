/*
 * Remaps targetGraphic through the clone map when objects are copied.
 */
#include "app/framework/CustomButton.h"

#include "platform/core/CloneMap.h"
#include "platform/ui/Graphic.h"

void CustomButton::RemapReferences(const engine::CloneMap& map) {
  map.Remap(targetGraphic);
}
