/*
 * Runs a timer on a bare text object and steps scene time past whole seconds to check the text,
 * the borrowing, the single callback and the effect of pausing and manual mode.
 */
#include "hud/CountDownTimerManager.h"

#include <gtest/gtest.h>

#include "hud/HudTestScene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace {

// The scene is declared first because members are built in order and the objects below are created
// after it.
struct Timer {
  hudtest::HudScene scene;
  engine::Text* text = &engine::SceneObject::Create("Timer").AddComponent<engine::Text>();
  CountDownTimerManager* timer = &text->Owner().AddComponent<CountDownTimerManager>();
  Timer() { timer->m_TimerText = text; }
};

TEST(CountDownTimerManager, CountsDownBorrowingMinutesAndEndsOnce) {
  Timer t;
  int time_up = 0;
  t.timer->SetTime(1, 0, [&time_up] { ++time_up; });
  EXPECT_EQ(t.text->GetText(), "计时：01:00");
  t.scene.Seconds(0.9f);
  EXPECT_EQ(t.text->GetText(), "计时：01:00");
  t.scene.Seconds(0.2f);  // the first full second
  EXPECT_EQ(t.text->GetText(), "计时：00:59");
  EXPECT_EQ(t.timer->GetLastSec(), 59);

  engine::Time::SetTimeScale(0.0f);  // stands still while paused
  t.scene.Seconds(5.0f);
  EXPECT_EQ(t.timer->GetLastSec(), 59);
  engine::Time::SetTimeScale(1.0f);

  // From 0:59 the end comes on the 60th tick, so 62 s runs past it and would show a second
  // callback.
  t.scene.Seconds(62.0f);
  EXPECT_EQ(time_up, 1);
  EXPECT_FALSE(t.timer->Running());
  EXPECT_EQ(t.text->GetText(), "计时：00:00");
  EXPECT_EQ(t.timer->GetLastSec(), 0);
}

TEST(CountDownTimerManager, SecondsOfSixtyKeepThePreviousOnesAndManualModeIgnoresControls) {
  Timer t;
  t.timer->SetTime(5, 7, nullptr);
  EXPECT_EQ(t.text->GetText(), "计时：05:07");
  t.timer->SetTime(2, 60, nullptr);
  EXPECT_EQ(t.text->GetText(), "计时：02:07");

  t.timer->m_OnlySecond = true;  // no borrowing: ends when the seconds run out
  t.timer->SetTime(3, 1, nullptr);
  // Two ticks, 1 to 0 and then below 0, end the run; the three minutes stay untouched, hence 180
  // seconds left.
  t.scene.Seconds(2.1f);
  EXPECT_FALSE(t.timer->Running());
  EXPECT_EQ(t.timer->GetLastSec(), 180);

  t.timer->m_OnlySecond = false;
  t.timer->SetTime(0, 30, nullptr);
  // Set only after SetTime, so the timer is already running when Pause is ignored.
  t.timer->manualMode = true;
  t.timer->Pause();
  EXPECT_TRUE(t.timer->Running());
  t.scene.Seconds(3.0f);  // manual mode: no count-down either
  EXPECT_EQ(t.timer->GetLastSec(), 30);
}

}  // namespace
