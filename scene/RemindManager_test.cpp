/*
 * Checks the reminder's timing and callbacks by stepping a test scene frame by frame. The fixture
 * instantiates the registered reminder template, and Recorder notes each callback with its frame,
 * so one comparison proves both order and time. The last test builds a bare reminder by hand to
 * cover the path without an animation.
 */
#include "scene/RemindManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/AppTestScene.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Text.h"
#include "scene/MessageTemplates.h"
#include "scene/TextAnimation.h"

namespace {

class RemindManagerTest : public ::testing::Test {
 protected:
  RemindManagerTest() {
    // The time scale is static state and one test sets it to 0, so each test starts by setting 1.
    engine::Time::SetTimeScale(1.0f);
    MessageTemplates::Register();
    const auto original =
        engine::Templates::Get(MessageTemplates::Key(ManagerTools::TypeFullName<RemindManager>()));
    remind_ = engine::SceneObject::Instantiate(*original, &scene_.GetCanvas().GetTransform())
                  .GetComponent<RemindManager>();
    scene_.GetWorld().Step();  // start step: the animation is taken from the text
  }

  std::function<void()> Recorder(std::string name) {
    // The name is copied, but frame_ is read when the callback runs, so the entry shows the frame
    // of the call, not of the request.
    return [this, name] { calls_.push_back(name + " @" + std::to_string(frame_)); };
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ++frame_;
      scene_.GetWorld().Step();
    }
  }
  bool Showing() const { return remind_->_Text->Owner().ActiveSelf(); }

  apptest::AppScene scene_;
  RemindManager* remind_ = nullptr;
  std::vector<std::string> calls_;
  int frame_ = 0;
};

TEST_F(RemindManagerTest, EntryKeepExitThenOneCallback) {
  ASSERT_TRUE(remind_->_Animation);
  remind_->keep_duration = 1.0f;
  EXPECT_FALSE(Showing());
  remind_->ShowText("倒车入库 任务超时，扣10分!", Recorder("end"));
  EXPECT_TRUE(Showing());
  EXPECT_EQ(remind_->_Text->GetText(), "倒车入库 任务超时，扣10分!");
  // 0.5 s entry (25 frames), 1 s kept, 0.5 s exit: the callback comes in frame 100.
  Frames(99);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(Showing());
  Frames(1);
  EXPECT_EQ(calls_, std::vector<std::string>{"end @100"});
  EXPECT_FALSE(Showing());
  Frames(200);
  EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(RemindManagerTest, ARefusedRequestKeepsTheRunningOneAndStillCallsBack) {
  remind_->keep_duration = 1.0f;
  remind_->ShowText("first", Recorder("first"));
  Frames(10);
  remind_->ShowText("second", Recorder("second"));
  EXPECT_EQ(remind_->_Text->GetText(), "first");
  Frames(1);  // the refused caller hears back in the frame of its request
  EXPECT_EQ(calls_, std::vector<std::string>{"second @11"});
  // 10 + 1 + 89 = 100 frames: the refusal has not delayed the first reminder.
  Frames(89);
  EXPECT_EQ(calls_, (std::vector<std::string>{"second @11", "first @100"}));
}

TEST_F(RemindManagerTest, StopEndsAtOnceWithoutCallingBackInEveryPhase) {
  remind_->keep_duration = 1.0f;
  // At 20 ms a frame, entry covers frames 1 to 25, the kept second 26 to 75 and exit 76 to 100.
  for (const int stop_frame : {10, 50, 90}) {  // entry, kept, exit
    calls_.clear();
    remind_->ShowText("text", Recorder("dropped"));
    Frames(stop_frame);
    remind_->StopAnimation();
    EXPECT_FALSE(Showing()) << stop_frame;
    // Longer than a whole 100-frame reminder, so a surviving animation or delayed call would show
    // up.
    Frames(150);
    EXPECT_TRUE(calls_.empty()) << stop_frame;
    remind_->ShowText("again", Recorder("again"));  // idle again: a new reminder runs
    EXPECT_EQ(remind_->_Text->GetText(), "again");
    remind_->StopAnimation();
  }
}

TEST_F(RemindManagerTest, PauseHoldsTheReminder) {
  remind_->keep_duration = 1.0f;
  remind_->ShowText("paused", Recorder("end"));
  Frames(30);
  engine::Time::SetTimeScale(0.0f);
  Frames(500);
  EXPECT_TRUE(Showing());
  EXPECT_TRUE(calls_.empty());
  engine::Time::SetTimeScale(1.0f);
  // 30 + 70 = 100 running frames complete the reminder; the 500 paused ones only move the recorded
  // frame to 600.
  Frames(70);
  EXPECT_EQ(calls_, std::vector<std::string>{"end @600"});
}

}  // namespace

namespace {

TEST(RemindManagerBare, WithoutAnAnimationTheReminderStillKeepsItsTimeAndCallsBack) {
  apptest::AppScene scene;
  engine::Time::SetTimeScale(1.0f);
  engine::SceneObject& root = engine::SceneObject::Create("Remind", scene.GetCanvas().GetTransform());
  engine::SceneObject& label = engine::SceneObject::Create("Text", root.GetTransform());
  auto& text = label.AddComponent<engine::Text>();
  // An active text counts as a running reminder, and ShowText would be refused.
  label.SetActive(false);
  auto& remind = root.AddComponent<RemindManager>();
  remind._Text = &text;
  remind.keep_duration = 1.0f;
  int calls = 0;
  remind.ShowText("no animation", [&calls] { ++calls; });
  // 49 steps make 0.98 s and two more 1.02 s, on either side of keep_duration; no entry or exit
  // time is added.
  scene.GetWorld().Step(49);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(label.ActiveSelf());
  scene.GetWorld().Step(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(label.ActiveSelf());
}

}  // namespace
