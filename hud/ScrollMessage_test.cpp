#include "hud/ScrollMessage.h"

#include <gtest/gtest.h>

#include <string>

#include "hud/HudTestScene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace {

using hudtest::HudScene;

bool Shown(const engine::Ref<engine::Text>& line) {
  return line && line->Owner().ActiveSelf();
}

TEST(ScrollMessage, MarkupReduction) {
  struct Case {
    std::string text;
    std::string shown;
  };
  for (const Case& c :
       {Case{"中途停车一次,扣10[分:芬]", "中途停车一次,扣10分"}, Case{"[分:芬]a[分:芬]b", "分a分b"},
        Case{"only [the first:x] pair [a:b]", "only the first pair [a:b]"},
        Case{"no close [a:b", "no close [a:b"}, Case{"no colon [ab] c:d", "no colon [ab] c:d"},
        Case{"close first ]x:[y", "close first ]x:[y"}, Case{"plain", "plain"}}) {
    std::string text = c.text;
    ScrollMessage::ProcessText(text);
    EXPECT_EQ(text, c.shown) << c.text;
  }
}

TEST(ScrollMessage, QueueKeepsOneCopyAndDropsWhenFull) {
  HudScene scene;
  ScrollMessage& scroll = scene.Scroll();
  scroll.Show("A", false);  // rises on line 1
  ASSERT_TRUE(scroll.ScrollingBusy());
  scroll.Show("B", false);
  scroll.Show("B", false);  // the same prompt again is not queued twice
  EXPECT_EQ(scroll.PendingMessages().size(), 1u);
  scroll.Show("C", false);
  scroll.Show("B", false);  // after another prompt it is queued again
  EXPECT_EQ(scroll.PendingMessages(), (std::deque<std::string>{"B", "C", "B"}));

  scroll.Show("D", false);
  scroll.Show("E", false);
  scroll.Show("F", false);  // a sixth normal prompt is dropped
  EXPECT_EQ(scroll.PendingMessages(), (std::deque<std::string>{"B", "C", "B", "D", "E"}));
  scroll.Show("G", true);  // an important one pushes the oldest out
  EXPECT_EQ(scroll.PendingMessages(), (std::deque<std::string>{"C", "B", "D", "E", "G"}));
}

TEST(ScrollMessage, FreeSecondLineAndBusyLines) {
  HudScene scene;
  ScrollMessage& scroll = scene.Scroll();
  scroll.duration_keep = 0.1f;
  scroll.time_to_keep = 0.1f;
  scroll.Show("A", false);
  scene.Seconds(1.0f);  // line 1 rose and is kept 0.1 s, now fading out
  ASSERT_FALSE(scroll.ScrollingBusy());
  ASSERT_TRUE(Shown(scroll.main_msg));

  scroll.Show("A", false);  // the text line 1 shows: neither shown nor queued
  EXPECT_FALSE(Shown(scroll.second_msg));
  EXPECT_TRUE(scroll.PendingMessages().empty());
  scroll.Show("B", false);  // a different one starts on line 2 at once
  EXPECT_TRUE(Shown(scroll.second_msg));
  EXPECT_EQ(scroll.second_msg->GetText(), "B");

  scene.Seconds(1.0f);  // line 2 fading too, line 1 still fading
  ASSERT_TRUE(Shown(scroll.main_msg) && Shown(scroll.second_msg) && !scroll.ScrollingBusy());
  scroll.Show("C", false);  // both lines taken and none busy: dropped
  EXPECT_TRUE(scroll.PendingMessages().empty());
  EXPECT_EQ(scroll.main_msg->GetText(), "A");
  EXPECT_EQ(scroll.second_msg->GetText(), "B");
}

TEST(ScrollMessage, FadesRunOnRealTimeAndTheKeepOnGameTime) {
  HudScene scene;
  ScrollMessage& scroll = scene.Scroll();
  scroll.Show("中途停车一次,扣10[分:芬]", false);
  scroll.Show("second", false);  // waits for the first one's fade-out
  EXPECT_EQ(scroll.main_msg->GetText(), "中途停车一次,扣10分");
  EXPECT_FLOAT_EQ(scroll.main_msg->GetColor().a, 0.0f);
  EXPECT_FLOAT_EQ(scroll.main_rect->AnchoredPosition().y, -300.0f);

  engine::Time::SetTimeScale(0.0f);  // paused: the rise still completes
  scene.Seconds(1.0f);
  EXPECT_NEAR(scroll.main_rect->AnchoredPosition().y, -200.0f, 0.01f);
  EXPECT_NEAR(scroll.main_msg->GetColor().a, 1.0f, 1e-4f);
  scene.Seconds(10.0f);  // ... but the keep phase stands still
  EXPECT_TRUE(scroll.ScrollingBusy());
  EXPECT_FALSE(Shown(scroll.second_msg));

  engine::Time::SetTimeScale(1.0f);
  scene.Seconds(4.1f);  // kept 4 s of game time, then the fade-out starts
  EXPECT_FALSE(scroll.ScrollingBusy() && !Shown(scroll.second_msg));
  EXPECT_TRUE(Shown(scroll.second_msg));  // the waiting prompt rises on line 2
  EXPECT_EQ(scroll.second_msg->GetText(), "second");
  EXPECT_LT(scroll.main_msg->GetColor().a, 1.0f);
  scene.Seconds(2.0f);  // drifted 60 units up while fading, then hidden
  EXPECT_FALSE(Shown(scroll.main_msg));
  EXPECT_NEAR(scroll.main_rect->AnchoredPosition().y, -140.0f, 1.0f);
}

TEST(ScrollMessage, HiddenLinesTakeANewPromptForItsWholeTime) {
  HudScene scene;
  ScrollMessage& scroll = scene.Scroll();
  scroll.Show("A", false);
  scene.Seconds(1.0f);
  scroll.OffTextShow();
  EXPECT_FALSE(Shown(scroll.main_msg));
  scroll.Show("B", false);  // both lines hidden: B starts on line 1
  // When A's keep would have ended, B is still rising-and-kept, fully shown.
  scene.Seconds(4.5f);
  EXPECT_TRUE(scroll.ScrollingBusy());
  EXPECT_EQ(scroll.main_msg->GetText(), "B");
  EXPECT_NEAR(scroll.main_msg->GetColor().a, 1.0f, 1e-4f);
  scene.Seconds(3.0f);
  EXPECT_FALSE(Shown(scroll.main_msg));
}

}  // namespace
