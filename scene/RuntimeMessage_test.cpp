/*
 * Checks the message line in two ways: ProcessText alone on plain strings, and a line placed from
 * its registered template under the scene's canvas. The timed tests step the world in fixed frames
 * and look at the line just before and just after a hide is due, so they show which of several
 * timers is in force.
 */
#include "scene/RuntimeMessage.h"

#include <gtest/gtest.h>

#include <string>

#include "app/services/AppTestScene.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/MessageTemplates.h"

namespace {

class RuntimeMessageTest : public ::testing::Test {
 protected:
  RuntimeMessageTest() {
    MessageTemplates::Register();
    line_ = Place().GetComponent<RuntimeMessage>();
  }

  // Also used to place a second copy while the fixture's line is alive.
  engine::SceneObject& Place() {
    const auto original =
        engine::Templates::Get(MessageTemplates::Key(ManagerTools::TypeFullName<RuntimeMessage>()));
    return engine::SceneObject::Instantiate(*original, &scene_.GetCanvas().GetTransform());
  }
  bool Shown() const { return line_->Owner().ActiveSelf(); }
  std::string Text() const { return line_->message->GetText(); }
  /// Steps whole 20 ms frames.
  void Seconds(float seconds) { scene_.GetWorld().Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

  apptest::AppScene scene_;
  RuntimeMessage* line_ = nullptr;
};

TEST(RuntimeMessageText, ReducesOnlyTheFirstBracketedPair) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {
           Case{"{0},扣{1}[分:芬]。", "{0},扣{1}分。"},
           Case{"请系好安全带", "请系好安全带"},
           Case{"扣[分]", "扣[分]"},
           Case{"[分:芬]与[分:芬]", "分与分"},
           Case{"[分:芬]与[档:荡]", "分与[档:荡]"},
           Case{"[未闭合:x", "[未闭合:x"},
           Case{"[a]b:c]", "[a]b:c]"},  // the colon after the first "]" is not inside the pair
           Case{"", ""},
       }) {
    std::string text = c.in;
    RuntimeMessage::ProcessText(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST_F(RuntimeMessageTest, ALaterShowReplacesTheTimer) {
  EXPECT_FALSE(Shown());  // hidden from creation
  line_->Show("前方路口[左转:左拽]", 3.0f);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Text(), "前方路口左转");
  Seconds(1.0f);
  line_->Show("second", 3.0f);
  Seconds(2.9f);  // 3.9 s after the first call
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Text(), "second");
  // Now 4.1 s after the first call, past the second text's end at 4 s.
  Seconds(0.2f);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Text(), "");
}

TEST_F(RuntimeMessageTest, AKeptTextFallsToTheEarlierPendingHide) {
  line_->Show("timed", 3.0f);
  Seconds(1.0f);
  // The zero duration is not used, since keep returns before anything is scheduled.
  line_->Show("kept", true, 0.0f);
  Seconds(1.9f);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Text(), "kept");
  Seconds(0.2f);  // the first timer falls due
  EXPECT_FALSE(Shown());

  line_->Show("kept alone", true, 0.0f);  // nothing pending: it stays
  Seconds(10.0f);
  EXPECT_TRUE(Shown());
  line_->HideMessage();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Text(), "");
}

TEST_F(RuntimeMessageTest, TimersStandStillWhilePausedAndASecondLineRemovesItself) {
  line_->Show("paused", 1.0f);
  engine::Time::SetTimeScale(0.0f);
  Seconds(3.0f);
  EXPECT_TRUE(Shown());
  engine::Time::SetTimeScale(1.0f);
  // No time counted during the 3 s pause, so the full 1 s was still to run; 1.1 s passes it.
  Seconds(1.1f);
  EXPECT_FALSE(Shown());

  engine::SceneObject& second = Place();
  // Checked without stepping a frame: the copy must already be gone after placement, with Instance
  // still on the first line.
  EXPECT_FALSE(second.IsAlive());
  EXPECT_EQ(RuntimeMessage::Instance.Get(), line_);
}

}  // namespace
