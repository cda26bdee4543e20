// The screens' start-up connects the beginner lessons' prompts to this layer's panel.
#include <gtest/gtest.h>

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/AppTestScene.h"
#include "hud/HudTemplates.h"
#include "hud/SessionHooks.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/CLPanel.h"
#include "screens/Screens.h"

namespace {

TEST(LessonPromptHooks, TheScreensStartUpLeadsTheLessonPromptsToThePromptPanel) {
  apptest::AppScene scene;
  HudTemplates::Register();
  RegisterScreens(scene.GetWorld());
  SessionHooks& hooks = SessionHooks::Current();
  // Before the panel is shown the prompts have nowhere to go, and say nothing.
  hooks.LessonHeadline("早", false);
  EXPECT_EQ(UIPanelManager::Instance().Find(ManagerTools::TypeFullName<CLPanel>()), nullptr);

  hooks.ShowLessonPanel();
  auto* panel =
      dynamic_cast<CLPanel*>(UIPanelManager::Instance().Find(ManagerTools::TypeFullName<CLPanel>()));
  ASSERT_NE(panel, nullptr);
  hooks.LessonHeadline("驶入2号库位", true);  // no recorded clip: shown all the same
  hooks.LessonPopup("微调方向", false);
  scene.GetWorld().Step();
  EXPECT_TRUE(panel->headline->Owner().ActiveSelf());
  EXPECT_EQ(panel->headlineTxt->GetText(), "驶入2号库位");
  EXPECT_TRUE(panel->popupInfo->Owner().ActiveSelf());
  EXPECT_EQ(panel->popupInfoTxt->GetText(), "微调方向");
  hooks.LessonPopupOff();
  EXPECT_FALSE(panel->popupInfo->Owner().ActiveSelf());
}

}  // namespace
