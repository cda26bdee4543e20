#pragma once

#include "scene/TeachingRuntime.h"

/// The light-use exam on its own (scene "LocalSubjectLight"): at the end of start-up it
/// shows the light-exam panel. A practice waits for the panel's start button; an exam entry
/// starts an exam run at once. Nothing is handed over afterwards: no road part follows.
class LightExamRuntime : public TeachingRuntime {
 public:
  LightExamRuntime() = default;
  LightExamRuntime(const LightExamRuntime&) = default;

  void OnSceneLoaded() override;
};
