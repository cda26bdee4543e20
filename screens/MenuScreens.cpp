#include "screens/MenuScreens.h"

#include <utility>

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "platform/base/Log.h"
#include "screens/HelpPanel.h"
#include "screens/HomePanel.h"
#include "screens/LoadingPanel.h"
#include "screens/ProfileUpdatesPanel.h"
#include "screens/UserCenterPanel.h"

namespace {

HomePanel* CachedHomePanel() {
  return dynamic_cast<HomePanel*>(UIPanelManager::Instance().Find(ManagerTools::TypeFullName<HomePanel>()));
}

}  // namespace

void MenuScreens::ColdBootApplication(LoadCallBack callback) {
  LoadingPanel* loading = UIPanelManager::Instance().ShowActivateAnnularViewUI<LoadingPanel>();
  if (loading == nullptr) {
    // Without its loading panel the start must still reach the menu.
    engine::Log::Error("the loading panel cannot be shown; the start goes straight to the home panel");
    if (callback) callback({});
    return;
  }
  loading->ColdBootApplication(std::move(callback));
}

void MenuScreens::ShowHomePanel() {
  static_cast<void>(UIPanelManager::Instance().ShowActivateAnnularViewUI<HomePanel>());
}

void MenuScreens::InstallSubjectInformation() {
  if (HomePanel* home = CachedHomePanel()) home->InstallSubjectInformation();
}

bool MenuScreens::IsHomePanelCreated() {
  return UIPanelManager::Instance().IsExistUIPanelPool<HomePanel>();
}

void MenuScreens::SetIsUserState(bool signed_in) {
  if (HomePanel* home = CachedHomePanel()) home->SetIsUserState(signed_in);
}

void MenuScreens::ShowUserCenter() {
  static_cast<void>(UIPanelManager::Instance().ShowActivateAnnularViewUI<UserCenterPanel>());
}

void MenuScreens::ParsingError() {
  ProfileUpdatesPanel::ShowParsingError();
}

void MenuScreens::ParsingSuccess(std::int32_t school_id) {
  ProfileUpdatesPanel::ShowParsingSuccess(school_id);
}

void MenuScreens::ShowHelp(std::string_view text) {
  HelpPanel::ShowText(text);
}
