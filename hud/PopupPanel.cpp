/*
 * Runs the pause menu: enabling it pauses the session, and each of its three buttons ends the
 * pause through SessionFlow and hides the menu. Restarting picks its action from the current
 * scene's name, while leaving also tears down the session's panels and voice maps before the menu
 * scene is loaded.
 */
#include "hud/PopupPanel.h"

#include "app/services/StateController.h"
#include "hud/ActualCombatPanel.h"
#include "hud/NeighbourPanels.h"
#include "hud/SessionFlow.h"
#include "hud/SessionHooks.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void PopupPanel::RemapReferences(const engine::CloneMap& map) {
  // Points a copy's references at the copy's own children, so that Started wires the buttons of
  // the copy and not those of the template.
  map.Remap(BG);
  map.Remap(repeat);
  map.Remap(quit);
  map.Remap(cancel);
  map.Remap(canvas);
}

void PopupPanel::Started() {
  if (cancel) cancel->OnClick().AddListener([this] { Close(); });
  if (repeat) repeat->OnClick().AddListener([this] { RepeatSubject(); });
  if (quit) quit->OnClick().AddListener([this] { BackSubjectPanel(); });
}

void PopupPanel::OnEnable() {
  // Shown again under a help hint: the session is still paused and the hint stays in front.
  if (Restoring()) return;
  GetTransform().SetAsLastSibling();
  if (StateController* state = StateController::Instance()) state->SetCurrentStateGamePause(true);
}

void PopupPanel::Show() {
  SetRepeatLabel(kContinueLabel);
}

void PopupPanel::SetRepeatLabel(const char* label) {
  if (!repeat) return;
  if (engine::Transform* child = repeat->GetTransform().Find("Text")) {
    if (auto* text = child->Owner().GetComponent<engine::Text>()) text->SetText(label);
  }
}

void PopupPanel::Close() {
  HideSelf<PopupPanel>();
  SessionFlow::EndPause();
}

void PopupPanel::RepeatSubject() {
  // The pause ends before the scene is looked at, so a restart hook already runs with time moving.
  SessionFlow::EndPause();
  const std::string_view scene = SessionFlow::CurrentSceneName();
  if (scene == SessionFlow::kSubject2Scene) {
    SessionFlow::RestartSubject2();
  } else if (scene == SessionFlow::kSubject3Scene) {
    SessionFlow::RestartSubject3();
  } else if (scene == SessionFlow::kBasicsScene) {
    SessionHooks::Current().ResumeBasicsTab(false);
  }
  // The light-use exam (and any other scene) only resumes.
  HideSelf<PopupPanel>();
}

void PopupPanel::BackSubjectPanel() {
  SessionFlow::EndPause();
  // Show may have set the continue label for the light-use exam; putting the restart label back
  // keeps it from appearing in the next session's menu.
  SetRepeatLabel(kRestartLabel);
  SessionFlow::ClearVoiceMaps();
  // Bundles are unloaded and the task list hidden only when Subject 3 is live; after other
  // subjects the loaded bundles stay.
  if (SessionHooks::Current().Subject3Live()) {
    SessionFlow::UnloadSessionBundles();
    UIPanelManager::Instance().HideViewUI<TaskListS3>();
  }
  UIPanelManager& panels = UIPanelManager::Instance();
  panels.DestoryAnnularViewUI<ActualCombatPanel>();
  panels.DestoryAnnularViewUI<CLPanel>();
  SessionFlow::ShowSubjectMenu();
  SessionFlow::LoadMenuScene();
  HideSelf<PopupPanel>();
}
