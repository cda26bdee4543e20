#include "screens/Screens.h"

#include <memory>
#include <string>

#include "app/framework/HomeScreens.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "hud/SessionHooks.h"
#include "platform/core/World.h"
#include "screens/CLPanel.h"
#include "screens/CommonDialog.h"
#include "screens/DecPanel.h"
#include "screens/GuidePanel.h"
#include "screens/HelpPanel.h"
#include "screens/HomePanel.h"
#include "screens/LoadingPanel.h"
#include "screens/MenuScreens.h"
#include "screens/ProfileUpdatesPanel.h"
#include "screens/SettingPanel.h"
#include "screens/SubjectAssistant.h"
#include "screens/SubjectCardTypeB.h"
#include "screens/SubjectPanel.h"
#include "screens/UserCenterPanel.h"

void RegisterScreens(engine::World& world) {
  LoadingPanel::RegisterTemplate();
  HomePanel::RegisterTemplate();
  SubjectPanel::RegisterTemplate();
  SubjectAssistant::RegisterTemplate();
  SubjectCardTypeB::RegisterTemplate();
  GuidePanel::RegisterTemplate();
  HelpPanel::RegisterTemplate();
  DecPanel::RegisterTemplate();
  CLPanel::RegisterTemplate();
  SettingPanel::RegisterTemplate();
  UserCenterPanel::RegisterTemplate();
  ProfileUpdatesPanel::RegisterTemplate();

  HomeScreens::Install(std::make_unique<MenuScreens>());

  SessionHooks& hooks = world.Service<SessionHooks>();
  hooks.show_subject_panel = [](std::uint8_t subject_type) {
    if (SubjectPanel* menu = UIPanelManager::Instance().ShowActivateAnnularViewUI<SubjectPanel>()) {
      menu->Show(subject_type);
    }
  };
  hooks.hide_load_async_scene = [](const std::string& scene_name) {
    if (LoadingPanel* loading = UIPanelManager::Instance().ShowActivateAnnularViewUI<LoadingPanel>()) {
      loading->HideLoadAsyncScene(scene_name, nullptr);
    }
  };
  hooks.show_dec_panel = [](const std::string& text) { DecPanel::ShowText(text); };
  // The beginner lessons prompt on this layer's panel.
  const auto lesson_panel = [] {
    return dynamic_cast<CLPanel*>(UIPanelManager::Instance().Find(ManagerTools::TypeFullName<CLPanel>()));
  };
  hooks.show_lesson_panel = [] { UIPanelManager::Instance().ShowActivateAnnularViewUI<CLPanel>(); };
  hooks.lesson_headline = [lesson_panel](const std::string& text, bool speak) {
    if (CLPanel* panel = lesson_panel()) panel->OpenHeadlineu(text, speak);
  };
  hooks.lesson_popup = [lesson_panel](const std::string& text, bool speak) {
    if (CLPanel* panel = lesson_panel()) panel->OpenpopupInfo(text, speak);
  };
  hooks.lesson_popup_off = [lesson_panel] {
    if (CLPanel* panel = lesson_panel()) panel->OffpopupInfo();
  };
  // The dialog lives on the kept panel canvas, which exists once the home scene was built.
  world.Scenes().AddSceneLoadedListener(
      [](const std::string&) { static_cast<void>(CommonDialog::EnsureOnCanvas()); });
}
