#pragma once

#include <utility>

#include "app/framework/SingletonMono.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"

/// A scene-wide object that runs routines for callers whose own object may be inactive
/// (picture loads); like every scene singleton it ends with the scene. Main thread only.
class RoutineHost final : public ManagerTools::SingletonMono<RoutineHost> {
 public:
  /// Runs routine on this object until it ends or the scene unloads.
  engine::RoutineHandle Run(engine::Routine routine) { return StartRoutine(std::move(routine)); }

 private:
  void Awaken() override {}
};
