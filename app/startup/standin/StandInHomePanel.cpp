/*
 * Keeps the title and button text in line with the application state, and logs each setting of the
 * button.
 */
#include "app/startup/standin/StandInHomePanel.h"

#include "app/services/FlowDataManager.h"
#include "app/services/StateController.h"
#include "platform/base/Log.h"

// Without a StateController the title becomes empty and the button reads as signed out.
void StandInHomePanel::InstallSubjectInformation() {
  FlowDataManager::Instance().PreheatSubjectsInfo();
  const StateController* state = StateController::Instance();
  title_ = state != nullptr ? state->CurrentStateSchoolName() : std::string();
  SetIsUserState(state != nullptr && state->CurrentUserLoginStatus());
}

void StandInHomePanel::SetIsUserState(bool signed_in) {
  user_button_text_ = signed_in ? "个人" : "登录";
  engine::Log::Info("home panel (stand-in): the user button reads " + user_button_text_);
}
