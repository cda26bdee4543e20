/*
 * Gathers the steps for restarting, leaving and cleaning up a session. Most of them forward to
 * SessionHooks, after resetting the cockpit or dropping shared references where that is needed.
 * The panel and the state controller may be absent, and each use checks for that.
 */
#include "hud/SessionFlow.h"

#include "app/framework/GameContext.h"
#include "app/services/StateController.h"
#include "hud/ActualCombatPanel.h"
#include "hud/SessionHooks.h"
#include "persistence/context/RuntimeContext.h"

// Gives an empty view when there is no state controller.
std::string_view SessionFlow::CurrentSceneName() {
  const StateController* state = StateController::Instance();
  return state != nullptr ? std::string_view(state->CurrentStateSceneName()) : std::string_view();
}

void SessionFlow::ResetCockpit() {
  if (ActualCombatPanel* panel = ActualCombatPanel::Instance.Get()) panel->ResetControl();
}

// The cockpit is reset before the restart hook runs; without a panel only the restart happens.
void SessionFlow::RestartSubject2() {
  ResetCockpit();
  SessionHooks::Current().RestartSubject2();
}

void SessionFlow::RestartSubject3() {
  ResetCockpit();
  SessionHooks::Current().RestartSubject3();
}

void SessionFlow::ReclaimMemory() {
  SessionHooks::Current().CollectGarbage();
}

void SessionFlow::LoadMenuScene() {
  SessionHooks::Current().HideLoadAsyncScene(kMenuScene);
}

void SessionFlow::ClearVoiceMaps() {
  GameContext::configVoice.clear();
  GameContext::teaching_audios.clear();
}

void SessionFlow::UnloadSessionBundles() {
  // Dropping the last reference unloads a bundle with what was loaded from it.
  GameContext::selcar_ab.reset();
  GameContext::levels_ab.reset();
  GameContext::select_car = nullptr;
  // A reference left in this list would keep its bundle loaded, so it is emptied before the final
  // unload call.
  RuntimeContext::loaded_abs().clear();
  SessionHooks::Current().UnloadAllBundles();
}

void SessionFlow::ShowSubjectMenu() {
  const StateController* state = StateController::Instance();
  // Subject type 0 is passed when there is no state controller.
  SessionHooks::Current().ShowSubjectPanel(state != nullptr ? state->CurrentStateSubjectType() : 0);
}

void SessionFlow::EndPause() {
  if (StateController* state = StateController::Instance()) state->SetCurrentStateGamePause(false);
}
