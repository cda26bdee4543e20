/*
 * Redirects a cloned timer row's label references through the clone map.
 */
#include "app/framework/TimerCounter.h"

#include "platform/core/CloneMap.h"
#include "platform/ui/Text.h"

void TimerCounter::RemapReferences(const engine::CloneMap& map) {
  map.Remap(timer_name);
  map.Remap(timer_count);
}
