/*
 * Turns a list of lamps into timed presses on the light panel's buttons and paces a script by the
 * exam's answer windows. NextQuestion returns once isStartLightGroup is set, SwitchOn presses the
 * answer, and AwaitJudgement returns once the flag drops. Keep that order: with the flag still up,
 * NextQuestion's wait for it would end at once.
 */
#include "app_main/testing/LampPanel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/framework/ExtendManager.h"
#include "app_main/testing/SessionPlayer.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "subject3/LightGroupPanel.h"

namespace scripttest {

LightGroupPanel& LampPanel::Panel() {
  const auto panels = player_.GetWorld().FindObjectsOfType<LightGroupPanel>();
  EXPECT_FALSE(panels.empty());
  return *panels.front();
}

void LampPanel::Press(const char* name, double seconds) {
  const engine::Button* button =
      ExtendManager::FindChindComponentByName<engine::Button>(Panel().thisUIPanel->GetTransform(), name);
  ASSERT_NE(button, nullptr) << name;
  const engine::RectTransform* rect = button->Owner().GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr) << name;
  player_.Down(SessionPlayer::CentreOf(*rect));
  player_.Advance(seconds);
  player_.Up();
  player_.Advance(0.3);
}

void LampPanel::SwitchOn(const std::vector<LightTab>& lamps) {
  const auto wanted = [&lamps](LightTab tab) {
    return std::find(lamps.begin(), lamps.end(), tab) != lamps.end();
  };
  // Pressed again only if an earlier call left it on; a press with the lamp off would light it.
  if (hazard_) Press("LightWarn");
  if (indicating_) Press("LightRes");
  hazard_ = indicating_ = false;
  Press("OffLighting");
  // Dipped beam comes first for three of the lamps: {distant, fog} presses OffLighting, Near,
  // PointerFog, Distant.
  if (wanted(LightTab::near) || wanted(LightTab::distant) || wanted(LightTab::swap)) Press("Near");
  if (wanted(LightTab::range)) Press("Range");
  if (wanted(LightTab::fog)) Press("PointerFog");
  // If both swap and distant are asked for, swap wins and Distant is not pressed.
  if (wanted(LightTab::swap)) {
    Press("Swap", 0.4);  // flashed: held and let go
  } else if (wanted(LightTab::distant)) {
    Press("Distant");
  }
  if (wanted(LightTab::left) || wanted(LightTab::right)) {
    Press(wanted(LightTab::left) ? "LightLeft" : "LightRight");
    indicating_ = true;
  }
  if (wanted(LightTab::warn)) {
    Press("LightWarn");
    hazard_ = true;
  }
}

std::optional<LightData> LampPanel::NextQuestion() {
  LightGroupPanel& panel = Panel();
  // A clean exam hands over to the road part at once: the panel goes with its last words.
  const auto over = [this, &panel] {
    return !panel.IsActiveAndEnabled() || player_.Shows(LightGroupPanel::kEndText) ||
           player_.Shows(LightGroupPanel::kExamFailText);
  };
  const auto index = static_cast<std::size_t>(panel.status);
  // No rows, or a status past the last one, means no question is left, so only the closing texts
  // or the panel's going are awaited.
  if (!panel.lightGroupDatas || index >= panel.lightGroupDatas->size()) {
    EXPECT_TRUE(driver_.Until(60.0, over)) << ::testing::PrintToString(player_.VisibleTexts());
    return std::nullopt;
  }
  LightData next = (*panel.lightGroupDatas)[index];
  EXPECT_TRUE(player_.WaitFor(next.content, 60));
  EXPECT_TRUE(driver_.Until(60.0, [&panel, &over] { return panel.isStartLightGroup || over(); }))
      << ::testing::PrintToString(player_.VisibleTexts());
  // The wait also ends when the exam is over, so the flag decides whether there is a question to
  // answer.
  if (!panel.isStartLightGroup) return std::nullopt;
  return next;
}

void LampPanel::AwaitJudgement() {
  LightGroupPanel& panel = Panel();
  EXPECT_TRUE(driver_.Until(20.0, [&panel] { return !panel.isStartLightGroup; }));
}

}  // namespace scripttest
