/*
 * Provides just enough home screens for the start-up path to run. RegisterTemplates must come
 * first, because the panel manager is asked for panels by type and their templates are stored
 * under the type's name. The two panels then do the visible work, while the remaining requests end
 * in a log entry.
 */
#include "app/startup/standin/StandInHomeScreens.h"

#include <string>

#include "app/framework/UIPanelManager.h"
#include "app/startup/standin/StandInHomePanel.h"
#include "app/startup/standin/StandInLoadingPanel.h"
#include "platform/base/Log.h"
#include "platform/resources/Templates.h"
#include "platform/ui/RectTransform.h"

namespace {

template <class Panel>
void RegisterFullScreenPanel() {
  const std::string key =
      std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<Panel>();
  // Anchors at opposite corners with no size difference make the panel fill its parent at any
  // window size.
  engine::Templates::Register(key, [](engine::SceneObject& root) {
    engine::RectTransform& rect = engine::RectTransform::Ensure(root);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    root.AddComponent<Panel>();
  });
}

// Null when the panel is not there or is of another type, so callers test the result.
StandInHomePanel* HomePanel() {
  return dynamic_cast<StandInHomePanel*>(
      UIPanelManager::Instance().Find(ManagerTools::TypeFullName<StandInHomePanel>()));
}

}  // namespace

void StandInHomeScreens::RegisterTemplates() {
  RegisterFullScreenPanel<StandInLoadingPanel>();
  RegisterFullScreenPanel<StandInHomePanel>();
}

void StandInHomeScreens::ColdBootApplication(LoadCallBack callback) {
  if (StandInLoadingPanel* panel =
          UIPanelManager::Instance().ShowActivateAnnularViewUI<StandInLoadingPanel>()) {
    // The loading panel hands over at once, so callback runs before this method returns.
    panel->ColdBootApplication(std::move(callback));
  }
}

void StandInHomeScreens::ShowHomePanel() {
  static_cast<void>(UIPanelManager::Instance().ShowActivateAnnularViewUI<StandInHomePanel>());
}

void StandInHomeScreens::InstallSubjectInformation() {
  // Without a home panel the request is dropped; the panel loads the subjects and sign-in state
  // itself when it starts.
  if (StandInHomePanel* panel = HomePanel()) panel->InstallSubjectInformation();
}

bool StandInHomeScreens::IsHomePanelCreated() {
  return UIPanelManager::Instance().IsExistUIPanelPool<StandInHomePanel>();
}

void StandInHomeScreens::SetIsUserState(bool signed_in) {
  if (StandInHomePanel* panel = HomePanel()) panel->SetIsUserState(signed_in);
}

void StandInHomeScreens::ShowUserCenter() {
  engine::Log::Info("user centre (stand-in) asked for");
}

void StandInHomeScreens::ParsingError() {
  engine::Log::Info("school binding (stand-in): the scanned code is not valid");
}

void StandInHomeScreens::ParsingSuccess(std::int32_t school_id) {
  engine::Log::Info("school binding (stand-in): bind school " + std::to_string(school_id) + "?");
}

void StandInHomeScreens::ShowHelp(std::string_view text) {
  engine::Log::Info("help panel (stand-in): " + std::string(text));
}
