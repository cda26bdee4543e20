/*
 * Checks the notice box in a headless scene: when it hides, how scenarios style its label, and
 * that only one box stays alive. Time moves only when the scene is stepped, so the delays are
 * exact counts of 0.02 s steps rather than real waiting.
 */
#include "hud/MessageNotify.h"

#include <gtest/gtest.h>

#include "hud/HudTestScene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using hudtest::HudScene;

TEST(MessageNotify, HidesAfterTheLastShowOnGameTime) {
  HudScene scene;
  MessageNotify& box = scene.Notify();
  EXPECT_FALSE(box.Owner().ActiveSelf());  // hidden at creation
  box.Show("本路段为随机路段，扣[分:芬]", 3.0f);
  EXPECT_TRUE(box.Owner().ActiveSelf());
  EXPECT_EQ(box.message->GetText(), "本路段为随机路段，扣分");
  scene.Seconds(2.0f);
  // Shown at 2 s for 3 s, so the hide is now due at 5 s of game time instead of 3 s.
  box.Show("again", 3.0f);
  scene.Seconds(2.0f);  // 4 s after the first call: still shown
  EXPECT_TRUE(box.Owner().ActiveSelf());
  engine::Time::SetTimeScale(0.0f);
  scene.Seconds(5.0f);  // the delay stands still while paused
  EXPECT_TRUE(box.Owner().ActiveSelf());
  engine::Time::SetTimeScale(1.0f);
  // Game time stood at 4 s through the pause, so 1.1 s more reaches 5.1 s, just past the hide.
  scene.Seconds(1.1f);
  EXPECT_FALSE(box.Owner().ActiveSelf());
  EXPECT_EQ(box.message->GetText(), "");

  box.Show("", 3.0f);  // a missing text is ignored
  EXPECT_FALSE(box.Owner().ActiveSelf());
  box.Show("kept", 1.0f);
  box.Show("kept for good", true, 0.0f);  // keep: the pending hide stays as it was
  scene.Seconds(1.1f);
  EXPECT_FALSE(box.Owner().ActiveSelf());
  box.Show("kept for good", true, 0.0f);
  scene.Seconds(5.0f);
  EXPECT_TRUE(box.Owner().ActiveSelf());
}

TEST(MessageNotify, ScenariosStyleOnceAndRestore) {
  HudScene scene;
  MessageNotify& box = scene.Notify();
  box.SetScenario(MessageNotify::Scenario::TeachEdit);
  EXPECT_EQ(box.message->FontSize(), 16);
  EXPECT_EQ(box.message->GetRectTransform().AnchoredPosition(), engine::Vector2(142.0f, -80.0f));
  box.message->SetText("note");
  box.SetScenario(MessageNotify::Scenario::TeachEdit);  // no change: the text stays
  EXPECT_EQ(box.message->GetText(), "note");
  // The box starts in LoginAuth without that style being applied by SetScenario, so this is the
  // first time its font size of 20 comes from there.
  box.RestoreScenario();
  EXPECT_EQ(box.CurrentScenario(), MessageNotify::Scenario::LoginAuth);
  EXPECT_EQ(box.message->FontSize(), 20);
  EXPECT_EQ(box.message->GetText(), "");
  box.SetScenario(MessageNotify::Scenario::GameMode);
  EXPECT_EQ(box.message->GetRectTransform().SizeDelta(), engine::Vector2(-200.0f, 30.0f));
  EXPECT_EQ(box.message->GetColor(), engine::Color::kRed);
}

TEST(MessageNotify, ASecondBoxRemovesItself) {
  HudScene scene;
  MessageNotify& first = scene.Notify();
  // Placed directly, because Notify() would return the live box and never make a second one.
  engine::SceneObject& second = scene.Place(ManagerTools::TypeFullName<MessageNotify>());
  EXPECT_FALSE(second.IsAlive());
  EXPECT_EQ(MessageNotify::Instance.Get(), &first);
}

}  // namespace
