#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"

/// Replacing the routine held in a slot.
class ButtonCoroutineUtility {
 public:
  ButtonCoroutineUtility() = delete;

  /// Stops the routine in slot (when there is one), starts routine on runner and keeps it
  /// in slot.
  static void ResetCoroutine(engine::RoutineHandle& slot, engine::Behaviour& runner,
                             engine::Routine routine) {
    if (!slot.IsNone()) runner.StopRoutine(slot);
    slot = runner.StartRoutine(std::move(routine));
  }
};
