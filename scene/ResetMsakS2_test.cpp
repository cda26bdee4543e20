#include "scene/ResetMsakS2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framework/UIPanelManager.h"
#include "app/services/AppTestScene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "scene/MessageTemplates.h"

namespace {

class ResetMaskTest : public ::testing::Test {
 protected:
  ResetMaskTest() {
    engine::Time::SetTimeScale(1.0f);
    MessageTemplates::Register();
  }

  ResetMsakS2& Show() { return *UIPanelManager::Instance().ShowActivateAnnularViewUI<ResetMsakS2>(); }
  void Start(ResetMsakS2& mask, bool with_black = true) {
    mask.StartEffect(with_black ? Note("black") : std::function<void()>(), Note("recover"), Note("all"));
  }
  std::function<void()> Note(std::string name) {
    return [this, name] { calls_.push_back(name + " " + std::to_string(frame_)); };
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ++frame_;
      scene_.GetWorld().Step();
    }
  }
  [[nodiscard]] int Count(const std::string& name) const {
    int count = 0;
    for (const std::string& call : calls_) count += call.starts_with(name + " ") ? 1 : 0;
    return count;
  }

  /// The frames of a fade started at timer 0 with 20 ms frames, counted as the mask counts
  /// (float seconds): the first past 0.5 s, the first past 1.5 s and the first past 2.0 s.
  struct Bands {
    int black = 0;
    int fade_back = 0;
    int recover = 0;
  };
  static Bands Expected() {
    Bands bands;
    float timer = 0.0f;
    for (int frame = 1; bands.recover == 0; ++frame) {
      timer += 0.02f;
      if (bands.black == 0 && timer > ResetMsakS2::kBlackAt) bands.black = frame;
      if (bands.fade_back == 0 && timer > ResetMsakS2::kRecoverAt) bands.fade_back = frame;
      if (timer > ResetMsakS2::kEndAt) bands.recover = frame;
    }
    return bands;
  }

  apptest::AppScene scene_;
  std::vector<std::string> calls_;
  int frame_ = 0;
};

TEST_F(ResetMaskTest, BlackOnceThenEveryFadeBackFrameThenRecoverOnce) {
  ResetMsakS2& mask = Show();
  ASSERT_NE(&mask, nullptr);
  EXPECT_EQ(mask.UILayer, UIPanelLayerRelevs::PopupLayer);
  const Bands bands = Expected();
  Start(mask);
  EXPECT_TRUE(mask.IsPlaying());
  Frames(12);
  ASSERT_TRUE(mask.m_Image);
  EXPECT_NEAR(mask.m_Image->GetColor().a, 0.48f, 1e-4f);  // fading in: twice the timer
  Frames(bands.black - 1 - 12);
  EXPECT_TRUE(calls_.empty());
  Frames(1);
  EXPECT_EQ(calls_, std::vector<std::string>{"black " + std::to_string(bands.black)});
  EXPECT_FLOAT_EQ(mask.m_Image->GetColor().a, 1.0f);
  Frames(bands.recover - bands.black);
  EXPECT_EQ(Count("black"), 1);
  EXPECT_EQ(Count("all"), bands.recover - bands.fade_back);  // about 25 frames, 1.5 s to 2.0 s
  EXPECT_EQ(calls_.back(), "recover " + std::to_string(bands.recover));
  EXPECT_FALSE(mask.IsPlaying());
  EXPECT_FALSE(mask.Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(mask.m_EffectTimer, 0.0f);

  // Shown again, the mask starts transparent and runs the same order.
  calls_.clear();
  ResetMsakS2& again = Show();
  EXPECT_EQ(&again, &mask);
  EXPECT_FLOAT_EQ(mask.m_Image->GetColor().a, 0.0f);
  const int started = frame_;
  Start(mask);
  Frames(120);
  ASSERT_FALSE(calls_.empty());
  EXPECT_EQ(calls_.front(), "black " + std::to_string(started + bands.black));
  EXPECT_EQ(calls_.back(), "recover " + std::to_string(started + bands.recover));
}

TEST_F(ResetMaskTest, BlackAlwaysComesBeforeRecover) {
  struct Case {
    const char* name;
    float frame_s;       // frame length after the start
    float restart_at_s;  // a second fade replaces the first at this timer (0: none)
  };
  for (const Case& c :
       {Case{"long frame over the whole fade", 2.5f, 0.0f}, Case{"long frame into the fade-back", 1.2f, 0.0f},
        Case{"second fade while black", 0.02f, 1.0f}, Case{"second fade while fading back", 0.02f, 1.8f}}) {
    SCOPED_TRACE(c.name);
    calls_.clear();
    ResetMsakS2& mask = Show();
    Start(mask);
    if (c.restart_at_s > 0.0f) {
      while (mask.m_EffectTimer < c.restart_at_s) Frames(1);
      calls_.clear();
      Start(mask);
    } else {
      // A long frame: the next 20 ms step takes the timer from its start to frame_s at once.
      mask.m_EffectTimer = c.frame_s - 0.02f;
    }
    Frames(150);
    ASSERT_EQ(Count("black"), 1);
    ASSERT_EQ(Count("recover"), 1);
    EXPECT_TRUE(calls_.front().starts_with("black "));
    EXPECT_TRUE(calls_.back().starts_with("recover "));
    EXPECT_FALSE(mask.IsPlaying());
  }
}

TEST_F(ResetMaskTest, StopPauseAndAMissingBlackCallback) {
  ResetMsakS2& mask = Show();
  Start(mask);
  Frames(40);
  mask.Stop();
  EXPECT_FALSE(mask.IsPlaying());
  EXPECT_FALSE(mask.Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(mask.m_EffectTimer, 0.0f);
  Frames(100);
  EXPECT_EQ(calls_, std::vector<std::string>{"black " + std::to_string(Expected().black)});

  calls_.clear();
  Show();
  Start(mask);
  Frames(10);
  engine::Time::SetTimeScale(0.0f);
  Frames(200);
  EXPECT_NEAR(mask.m_EffectTimer, 0.2f, 1e-4f);
  EXPECT_TRUE(calls_.empty());
  engine::Time::SetTimeScale(1.0f);
  Frames(100);
  EXPECT_EQ(Count("black"), 1);
  EXPECT_EQ(Count("recover"), 1);

  // Without a black callback the mask keeps the alpha of its last frame before 0.5 s.
  calls_.clear();
  Show();
  mask.m_EffectTimer = 0.005f;  // frames then end at 0.485 s and 0.505 s
  Start(mask, false);
  Frames(25);
  EXPECT_NEAR(mask.m_Image->GetColor().a, 0.97f, 1e-3f);
  Frames(25);
  EXPECT_NEAR(mask.m_Image->GetColor().a, 0.97f, 1e-3f);
  Frames(60);
  EXPECT_EQ(Count("recover"), 1);
}

}  // namespace
