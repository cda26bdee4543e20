#include "hud/SettlementViews.h"

#include "app/framework/UIPanelManager.h"
#include "hud/ActualCombatPanel.h"
#include "hud/NeighbourPanels.h"
#include "hud/SessionFlow.h"
#include "hud/SettlementPanel.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

void SettlementViews::RestartCurrentSubject() {
  const std::string_view scene = SessionFlow::CurrentSceneName();
  // Both scenes reset the cockpit first: a Subject 3 restart that skipped it would start the
  // new run with the old run's engine, belt, gear and error list.
  if (scene == SessionFlow::kSubject2Scene) {
    SessionFlow::RestartSubject2();
  } else if (scene == SessionFlow::kSubject3Scene) {
    SessionFlow::RestartSubject3();
  }
}

void SettlementViews::HideScreen(const engine::Component& view) {
  if (SettlementPanel* screen = view.GetComponentInParent<SettlementPanel>(true)) {
    screen->HideScreen();
  } else {
    UIPanelManager::Instance().HideViewUI<SettlementPanel>();
  }
}

void SettlementViews::LeaveSession(const engine::Component& view) {
  SessionFlow::ReclaimMemory();
  SessionFlow::LoadMenuScene();
  SessionFlow::ClearVoiceMaps();
  SessionFlow::UnloadSessionBundles();
  UIPanelManager& panels = UIPanelManager::Instance();
  panels.HideViewUI<TaskListS3>();
  HideScreen(view);
  panels.DestoryAnnularViewUI<ActualCombatPanel>();
  SessionFlow::ShowSubjectMenu();
}
