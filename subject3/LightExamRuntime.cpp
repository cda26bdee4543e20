/*
 * Finishes the base start-up, then brings up the light-exam panel and, for an exam entry, resets
 * it into an exam run.
 */
#include "subject3/LightExamRuntime.h"

#include "app/framework/UIPanelManager.h"
#include "app/services/SubjectInfo.h"
#include "platform/base/Log.h"
#include "subject3/LightGroupPanel.h"

void LightExamRuntime::OnSceneLoaded() {
  TeachingRuntime::OnSceneLoaded();
  LightGroupPanel* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<LightGroupPanel>();
  if (panel == nullptr) {
    engine::Log::Error("LightExamRuntime: the light-exam panel could not be shown");
    return;
  }
  // ResetLightGroup wires the panel itself if the panel's own Started has not run yet.
  if (SubjectInfo::current.isExam) panel->ResetLightGroup(true);
}
