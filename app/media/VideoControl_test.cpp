/*
 * Checks the lesson player in two groups: the static text and timeline helpers by plain calls, and
 * the player itself in a scene built anew for each test. The fixture places the video panel, takes
 * the player from it and runs one step before the test body. Tests that need a playable video
 * store lesson.mp4 before calling Show, then step the world so that loading, fades and timers can
 * advance, and read the outcome from the widgets and the video player. The step counts fit 0.02
 * seconds a step, and the timeline checks fit a clip of two seconds.
 */
#include "app/media/VideoControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/media/MediaTestScene.h"
#include "app/media/StartPlay.h"
#include "app/media/VidoeDownPanel.h"
#include "platform/core/Time.h"
#include "platform/ui/RawImage.h"

namespace {

using engine::TimeRange;
using mediatest::MediaScene;

TEST(VideoControlTextTest, TimeTextOfMinutesAndHours) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Seconds are cut, not rounded: 59.99 stays "00:59" and 3599.9 stays "59:59". Hours appear from
  // 3600 on and are not padded, while 36061 = 10 * 3600 + 61 gives "10:01:01". Negative and NaN
  // input reads as zero.
  const std::vector<Case> cases = {
      {0.0, "00:00"},        {75.0, "01:15"},     {59.99, "00:59"},
      {3599.9, "59:59"},     {3600.0, "1:00:00"}, {7200.0, "2:00:00"},
      {36061.0, "10:01:01"}, {-5.0, "00:00"},     {std::numeric_limits<double>::quiet_NaN(), "00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(VideoControl::TimeText(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(VideoControl::GetTimeTOString(75000.0), "01:15");
  // This helper takes milliseconds and has no hour field, so one hour is sixty minutes here, where
  // TimeText gives "1:00:00".
  EXPECT_EQ(VideoControl::GetTimeTOString(3600000.0), "60:00");
}

TEST(VideoControlTextTest, TimelineRangeTakesTheDurationOnlyWhenItIsKnown) {
  // The gap between the two windows is ignored: an unknown duration yields one range from the
  // first start, 5, to the last end, 90.
  const std::vector<TimeRange> window = {{5.0, 20.0}, {30.0, 90.0}};
  EXPECT_EQ(VideoControl::TimelineRange(75.0, window), (TimeRange{0.0, 75.0}));
  // Zero is a known duration, so the seekable windows are not consulted; -1 below is unknown and
  // falls back to them.
  EXPECT_EQ(VideoControl::TimelineRange(0.0, window), (TimeRange{0.0, 0.0}));
  EXPECT_EQ(VideoControl::TimelineRange(-1.0, window), (TimeRange{5.0, 90.0}));
  EXPECT_EQ(VideoControl::TimelineRange(VideoControl::kMaxKnownDuration, window), (TimeRange{5.0, 90.0}));
  // The limit itself is already unknown, but one second less is still taken as the duration, even
  // with no seekable window.
  EXPECT_EQ(VideoControl::TimelineRange(VideoControl::kMaxKnownDuration - 1.0, {}).end,
            VideoControl::kMaxKnownDuration - 1.0);
  EXPECT_EQ(VideoControl::TimelineRange(-1.0, {}), (TimeRange{0.0, 0.0}));
}

class VideoControlTest : public ::testing::Test {
 protected:
  VideoControlTest()
      : panel_(scene_.Place("VideoCenterPanel")), player_(*panel_.GetComponentInChildren<VideoControl>()) {
    scene_.GetWorld().Step();
  }

  // A part that is not found counts as not shown, so a false result does not prove that the name
  // exists in the panel.
  bool Shown(const char* name) {
    engine::SceneObject* part = MediaScene::Find(panel_, name);
    return part != nullptr && part->ActiveSelf();
  }
  engine::VideoPlayer& Video() { return *player_.PlayingPlayer; }
  std::string SpeedLabel() {
    return player_.playSpeed->Owner().GetComponentInChildren<engine::Text>(true)->GetText();
  }
  engine::Color LabelColor(const engine::Ref<engine::Button>& button) {
    return button->Owner().GetComponentInChildren<engine::Text>(true)->GetColor();
  }

  // Declaration order matters: the scene must exist before panel_ is placed in it, and player_ is
  // looked up inside panel_. Destruction runs in reverse, so the scene goes last.
  MediaScene scene_;
  engine::SceneObject& panel_;
  VideoControl& player_;
};

TEST_F(VideoControlTest, AStoredVideoOpensPausedWithItsCoverThenPlaysAndPauses) {
  scene_.StoreVideo("lesson.mp4");
  auto cover = std::make_shared<engine::Texture2D>(8, 8);
  // The file name at the end of the address is what leads to the stored lesson.mp4, so nothing has
  // to be downloaded.
  player_.Show("https://school.example/videos/lesson.mp4", cover, false);
  auto* cover_picture = player_.PlayCover->Owner().GetComponent<engine::RawImage>();
  EXPECT_EQ(cover_picture->GetTexture(), cover);
  EXPECT_EQ(cover_picture->GetColor().a, 0.0f);
  // 25 steps are about 0.5 seconds, enough for the cover's fade of kCoverFadeSeconds (0.4) to run
  // from alpha 0 to 1.
  scene_.GetWorld().Step(25);
  EXPECT_FLOAT_EQ(cover_picture->GetColor().a, 1.0f);
  ASSERT_TRUE(Video().IsOpen());
  EXPECT_FALSE(Video().IsPlaying());
  EXPECT_FALSE(Shown("VidoeDownPanel"));
  EXPECT_EQ(player_.localWin->Owner().GetComponent<engine::RawImage>()->GetTexture(), Video().Texture());

  scene_.Tap(player_.startPlayr->Owner());
  EXPECT_TRUE(Video().IsPlaying());
  EXPECT_TRUE(player_.isStrat);
  EXPECT_EQ(player_.startPlay->viewImage->GetSprite(), player_.startPlay->stop);
  EXPECT_FALSE(Shown("Controls"));
  EXPECT_FALSE(Shown("PlayCover"));
  // About one second of play: the progress text reads "00:01" against a total of "00:02". The
  // slider holds a share from 0 to 1, hence the division of the time by the clip's two seconds.
  scene_.GetWorld().Step(50);
  EXPECT_EQ(player_.textResult->GetText(), "00:02");
  EXPECT_EQ(player_.textProgress->GetText(), "00:01");
  EXPECT_NEAR(player_.timeLien->Value(), Video().Time() / 2.0, 0.02);

  // The same call that starts a video pauses it when it is already playing, and the button's
  // picture changes back with it.
  player_.StratVideoPlay();
  EXPECT_FALSE(Video().IsPlaying());
  EXPECT_TRUE(player_.GetIsPause());
  EXPECT_TRUE(Shown("HideControl"));
  EXPECT_EQ(player_.startPlay->viewImage->GetSprite(), player_.startPlay->strat);
}

TEST_F(VideoControlTest, AutorunPlaysAtOnceAndResetClosesTheMedia) {
  scene_.StoreVideo("lesson.mp4");
  player_.Show("https://school.example/videos/lesson.mp4", nullptr, true);
  scene_.GetWorld().Step();
  EXPECT_TRUE(Video().IsPlaying());
  EXPECT_FALSE(Shown("Controls"));
  EXPECT_EQ(player_.PlayCover->Owner().GetComponent<engine::RawImage>()->GetTexture(), player_.defaultCover);

  player_.StopTheVideo();
  EXPECT_FALSE(Video().IsOpen());
  EXPECT_TRUE(Shown("PlayCover"));
  EXPECT_TRUE(Shown("StartPlayr"));
  // Reset writes the fixed text "0:0", not the "00:00" that TimeText gives for zero.
  EXPECT_EQ(player_.textProgress->GetText(), "0:0");
  EXPECT_EQ(player_.timeLien->Value(), 0.0f);
}

TEST_F(VideoControlTest, WithoutAVideoThePlayButtonSaysSo) {
  player_.Show(std::nullopt, nullptr, false);
  // With no video prepared, the button starts nothing and reports through ShowHelp, which the test
  // app records as a call.
  player_.StratVideoPlay();
  ASSERT_FALSE(scene_.App().Calls().empty());
  EXPECT_EQ(scene_.App().Calls().back(), "ShowHelp 没有视频");
}

// Nothing is stored here, so Show leads to the download prompt with its offer button, and no media
// is opened.
TEST_F(VideoControlTest, AVideoNotStoredIsOfferedForDownload) {
  player_.Show("https://school.example/videos/missing.mp4", nullptr, false);
  scene_.GetWorld().Step();
  EXPECT_TRUE(Shown("VidoeDownPanel"));
  EXPECT_TRUE(Shown("SelectDown"));
  EXPECT_FALSE(Video().IsOpen());
}

TEST_F(VideoControlTest, SpeedButtonsSetTheRateAndTheLabels) {
  scene_.StoreVideo("lesson.mp4");
  // A bare file name works like a full address, since the video is found in the VID folder by its
  // file name.
  player_.Show("lesson.mp4", nullptr, false);
  scene_.GetWorld().Step();
  const engine::Color blue(35.0f / 255.0f, 135.0f / 255.0f, 237.0f / 255.0f, 1.0f);

  player_.PlaySpeedStyle(1.5f);
  EXPECT_EQ(Video().PlaybackRate(), 1.5f);
  EXPECT_EQ(SpeedLabel(), "1.5X");
  EXPECT_EQ(LabelColor(player_.playSpeed), engine::Color::kYellow);
  EXPECT_EQ(LabelColor(player_.highSpeed), blue);
  EXPECT_EQ(LabelColor(player_.lowSpeed), engine::Color::kWhite);
  EXPECT_FALSE(Shown("PlaySpeedPanel"));

  // Going straight from 1.5 to 0.75 checks that the earlier choice loses its highlight, not just
  // that the new one gains it.
  player_.PlaySpeedStyle(0.75f);
  EXPECT_EQ(SpeedLabel(), "0.75X");
  EXPECT_EQ(LabelColor(player_.highSpeed), engine::Color::kWhite);
  EXPECT_EQ(LabelColor(player_.lowSpeed), blue);

  // Normal speed shows the general caption instead of a number and takes the yellow off the label.
  player_.PlaySpeedStyle(1.0f);
  EXPECT_EQ(Video().PlaybackRate(), 1.0f);
  EXPECT_EQ(SpeedLabel(), "倍速");
  EXPECT_EQ(LabelColor(player_.playSpeed), engine::Color::kWhite);
}

TEST_F(VideoControlTest, ShownControlsHideThemselvesAfterThreeSeconds) {
  // Off the play button, which lies on top in the middle.
  player_.Show(std::nullopt, nullptr, false);
  scene_.Tap(player_.HideButton->Owner(), {300, 150});
  EXPECT_TRUE(Shown("Controls"));
  EXPECT_FALSE(Shown("HideButton"));
  // The counts bracket kControlsShownSeconds: 148 steps are about 2.96 seconds and 152 about 3.04,
  // which leaves a small margin on both sides of 3.
  scene_.GetWorld().Step(148);
  EXPECT_TRUE(Shown("Controls"));
  scene_.GetWorld().Step(4);
  EXPECT_FALSE(Shown("Controls"));
  EXPECT_TRUE(Shown("HideButton"));
}

TEST_F(VideoControlTest, DraggingTheTimelinePausesThenResumesAndSeeks) {
  scene_.StoreVideo("lesson.mp4");
  player_.Show("lesson.mp4", nullptr, true);
  scene_.GetWorld().Step();
  // Autorun leaves the controls hidden, so they are shown first; the pointer needs a visible
  // timeline to press on.
  player_.TempView();
  scene_.GetWorld().Step();
  ASSERT_TRUE(Video().IsPlaying());

  // Corners 0 and 3 give the left and right ends, 0 and 1 the vertical middle. A share of the
  // width is then a share of the clip: 0.25 of two seconds is 0.5, and 0.75 is 1.5.
  const auto corners = engine::RectTransform::Ensure(player_.timeLien->Owner()).GetWorldCorners();
  const float y = (corners[0].y + corners[1].y) * 0.5f;
  const auto along = [&](float share) {
    return engine::Vector2(corners[0].x + (corners[3].x - corners[0].x) * share, y);
  };
  scene_.Input().PointerDown(0, along(0.25f));
  scene_.GetWorld().Step();
  EXPECT_FALSE(Video().IsPlaying());
  EXPECT_NEAR(Video().Time(), 0.5, 0.05);
  scene_.Input().PointerMove(0, along(0.75f));
  scene_.GetWorld().Step();
  EXPECT_NEAR(Video().Time(), 1.5, 0.05);
  EXPECT_FALSE(Video().IsPlaying());
  // Release resumes play because the video was playing when the drag began; it stays paused while
  // the pointer is down, even as the position moves.
  scene_.Input().PointerUp(0, along(0.75f));
  scene_.GetWorld().Step();
  EXPECT_TRUE(Video().IsPlaying());
  EXPECT_TRUE(player_.IsInvoking("HideView"));
  EXPECT_TRUE(Shown("Controls"));
  // 251 steps are about 5.02 seconds, just past kHideAfterDragSeconds.
  scene_.GetWorld().Step(251);
  EXPECT_FALSE(Shown("Controls"));
}

TEST_F(VideoControlTest, FullScreenAndBackRestoresTheLayout) {
  engine::RectTransform& frame = *player_.localWinOut;
  engine::RectTransform& area = *player_.localWin;
  // Position and scale are moved off plain values first, so that the checks after leaving full
  // screen can tell a real restore from a reset to defaults.
  frame.SetAnchoredPosition({30, -20});
  frame.SetLocalScale({0.8f, 0.8f, 1});
  const engine::Vector2 frame_size = frame.SizeDelta();
  const engine::Vector2 area_size = area.SizeDelta();

  player_.WindowZoom(true);
  EXPECT_EQ(frame.AnchorMin(), engine::Vector2(0, 0));
  EXPECT_EQ(frame.AnchorMax(), engine::Vector2(1, 1));
  EXPECT_EQ(frame.SizeDelta(), engine::Vector2(0, 0));
  EXPECT_EQ(frame.LocalScale(), engine::Vector3::kOne);
  // Full screen pulls the right edge of this part in by 120 units; leaving it sets the offset back
  // to 0.
  EXPECT_EQ(player_.convention->OffsetMax().x, -120.0f);
  EXPECT_TRUE(Shown("PlaySpeed"));
  EXPECT_TRUE(Shown("Minimize"));
  EXPECT_FALSE(Shown("Maximize"));
  EXPECT_EQ(engine::RectTransform::Ensure(player_.startPlayr->Owner()).SizeDelta(),
            engine::Vector2(304, 304));

  player_.WindowZoom(false);
  EXPECT_EQ(frame.SizeDelta(), frame_size);
  EXPECT_EQ(frame.AnchoredPosition(), engine::Vector2(30, -20));
  EXPECT_EQ(frame.LocalScale(), engine::Vector3(0.8f, 0.8f, 1));
  EXPECT_EQ(area.SizeDelta(), area_size);
  EXPECT_EQ(player_.convention->OffsetMax().x, 0.0f);
  EXPECT_FALSE(Shown("PlaySpeed"));
  EXPECT_TRUE(Shown("Maximize"));
  EXPECT_EQ(engine::RectTransform::Ensure(player_.startPlayr->Owner()).SizeDelta(),
            engine::Vector2(104, 104));
}

TEST_F(VideoControlTest, DisablingThePlayerResetsIt) {
  scene_.StoreVideo("lesson.mp4");
  player_.Show("lesson.mp4", nullptr, true);
  scene_.GetWorld().Step();
  ASSERT_TRUE(Video().IsOpen());
  // Disabling runs OnDisable, which resets the player, so the media closes without a call to
  // StopTheVideo.
  player_.SetEnabled(false);
  EXPECT_FALSE(Video().IsOpen());
  EXPECT_FALSE(player_.isStrat);
}

}  // namespace
