/*
 * Drives the download prompt as a user would, in a scene with its own HTTP server. Each test
 * serves a clip under a path, offers its URL through the player and, by tapping buttons and
 * stepping the world, follows the prompt until playback starts or the refusal or failure has
 * settled. The kind of network comes from a setting, so one clip can be tried on a local network,
 * on carrier data and with no network. Requests counted at the server and files found in the Vid
 * folder show what was really transferred.
 */
#include "app/media/VidoeDownPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/media/MediaTestScene.h"
#include "app/media/VideoControl.h"
#include "app/services/FileDisposeManager.h"
#include "platform/base/Settings.h"

namespace {

using mediatest::MediaScene;

class VidoeDownPanelTest : public ::testing::Test {
 protected:
  VidoeDownPanelTest()
      : panel_(scene_.Place("VideoCenterPanel")),
        player_(*panel_.GetComponentInChildren<VideoControl>()),
        prompt_(*panel_.GetComponentInChildren<VidoeDownPanel>(true)) {
    scene_.GetWorld().Step();
  }

  /// Prepares url in the player; it is not stored, so the prompt comes up.
  void Offer(const std::string& url) {
    player_.Show(url, nullptr, false);
    scene_.GetWorld().Step();
  }
  // A null reference counts as not shown, so callers need no check of their own.
  bool Shown(const engine::Ref<engine::SceneObject>& part) { return part && part->ActiveInHierarchy(); }
  // Counts requests of every method: the carrier test's size query, which fetches no body, already
  // counts as one.
  int RequestsTo(const std::string& path) {
    return static_cast<int>(scene_.Server().RequestsTo(path).size());
  }

  // Declared first because members are initialised in this order: panel_ is placed in scene_, and
  // player_ and prompt_ are looked up in panel_.
  MediaScene scene_;
  engine::SceneObject& panel_;
  VideoControl& player_;
  VidoeDownPanel& prompt_;
};

TEST_F(VidoeDownPanelTest, OnALocalNetworkTheVideoDownloadsAndPlaysByItself) {
  scene_.Server().ServeContent("/videos/lesson.mp4", mediatest::FixtureClip(), "video/mp4");
  Offer(scene_.Server().Url("/videos/lesson.mp4"));
  ASSERT_TRUE(prompt_.Owner().ActiveInHierarchy());
  EXPECT_EQ(prompt_.PlayPath(), scene_.Paths().Vid + "/lesson.mp4");
  EXPECT_FALSE(Shown(prompt_.bufferView));

  scene_.Tap(prompt_.selectDown->Owner());
  EXPECT_TRUE(prompt_.IsDownloading());
  EXPECT_TRUE(Shown(prompt_.bufferView));
  EXPECT_FALSE(prompt_.selectDown->Owner().ActiveSelf());
  // The download needs a size request, a transfer and a rename before playback, so the world is
  // stepped until the player reports it.
  ASSERT_TRUE(scene_.StepUntil([&] { return player_.PlayingPlayer->IsPlaying(); }));
  EXPECT_FALSE(prompt_.Owner().ActiveSelf());
  EXPECT_EQ(player_.PlayingPlayer->Path(), scene_.Paths().Vid + "/lesson.mp4");
  EXPECT_TRUE(std::filesystem::is_regular_file(scene_.Paths().Vid + "/lesson.mp4"));
}

TEST_F(VidoeDownPanelTest, OnCarrierDataItAsksFirstShowingTheSize) {
  engine::Settings::Set(mediatest::kReachabilitySetting, "carrier");
  const std::string clip = mediatest::FixtureClip();
  scene_.Server().ServeContent("/videos/lesson.mp4", clip, "video/mp4");
  Offer(scene_.Server().Url("/videos/lesson.mp4"));
  scene_.Tap(prompt_.selectDown->Owner());
  EXPECT_TRUE(Shown(prompt_.popupView));
  EXPECT_FALSE(prompt_.IsDownloading());
  // This text is the placeholder shown until the server's size reply arrives; any other text means
  // the reply was displayed.
  ASSERT_TRUE(scene_.StepUntil([&] { return prompt_.fileSize->GetText() != "文件大小 --"; }));
  EXPECT_EQ(prompt_.fileSize->GetText(), "(文件大小" + FileDisposeManager::CountSize(clip.size()) + ")");
  EXPECT_EQ(RequestsTo("/videos/lesson.mp4"), 1);  // the size only

  scene_.Tap(prompt_.quitDown->Owner());
  EXPECT_FALSE(Shown(prompt_.popupView));
  EXPECT_TRUE(prompt_.selectDown->Owner().ActiveSelf());

  // Quitting the popup must leave the prompt usable, so the same button is tapped again and this
  // time the download is confirmed.
  scene_.Tap(prompt_.selectDown->Owner());
  scene_.Tap(prompt_.immediatelyDownButton->Owner());
  EXPECT_TRUE(prompt_.IsDownloading());
  ASSERT_TRUE(scene_.StepUntil([&] { return player_.PlayingPlayer->IsPlaying(); }));
  EXPECT_EQ(prompt_.DownSlider->Value(), 100.0f);
}

TEST_F(VidoeDownPanelTest, WithoutNetworkNothingIsDownloaded) {
  engine::Settings::Set(mediatest::kReachabilitySetting, "none");
  scene_.Server().ServeContent("/videos/lesson.mp4", mediatest::FixtureClip(), "video/mp4");
  Offer(scene_.Server().Url("/videos/lesson.mp4"));
  scene_.Tap(prompt_.selectDown->Owner());
  EXPECT_EQ(scene_.App().Calls().back(), "ShowHelp 请检查网络");
  EXPECT_FALSE(prompt_.IsDownloading());
  // Gives a request that was wrongly started time to reach the server; without these steps the
  // count of 0 would prove little.
  scene_.GetWorld().Step(10);
  EXPECT_EQ(RequestsTo("/videos/lesson.mp4"), 0);
  // An empty size must bring up the placeholder, not empty brackets.
  prompt_.ViewFileSize("");
  EXPECT_EQ(prompt_.fileSize->GetText(), "文件大小 --");
}

TEST_F(VidoeDownPanelTest, AVideoWhoseUrlLacksTheExtensionIsFoundWhereItWasStored) {
  // Stored as "lesson2.mp4"; looking only under the URL's own name would offer it again
  // at every opening and store lesson2(1).mp4, lesson2(2).mp4, ...
  scene_.Server().ServeContent("/videos/lesson2", mediatest::FixtureClip(), "video/mp4");
  const std::string url = scene_.Server().Url("/videos/lesson2");
  Offer(url);
  scene_.Tap(prompt_.selectDown->Owner());
  ASSERT_TRUE(scene_.StepUntil([&] { return player_.PlayingPlayer->IsPlaying(); }));
  EXPECT_EQ(player_.PlayingPlayer->Path(), scene_.Paths().Vid + "/lesson2.mp4");
  // Taken after the first playback as the baseline: offering the same URL again must not add even
  // a size request.
  const int requests = RequestsTo("/videos/lesson2");

  Offer(url);
  EXPECT_FALSE(prompt_.Owner().ActiveSelf());
  EXPECT_TRUE(player_.PlayingPlayer->IsOpen());
  scene_.GetWorld().Step(5);
  EXPECT_EQ(RequestsTo("/videos/lesson2"), requests);
  // SaveFile never overwrites: with lesson2.mp4 in place, a second download would be stored under
  // this name.
  EXPECT_FALSE(std::filesystem::exists(scene_.Paths().Vid + "/lesson2(1).mp4"));
}

TEST_F(VidoeDownPanelTest, AFailedDownloadPlaysNothing) {
  scene_.Server().ServeContent("/videos/lesson.mp4", mediatest::FixtureClip(), "video/mp4");
  scene_.Server().SetFault("/videos/lesson.mp4", engine::HttpFault::kCutMidBody);
  Offer(scene_.Server().Url("/videos/lesson.mp4"));
  scene_.Tap(prompt_.selectDown->Owner());
  // isDownload also becomes true on failure: MarkFailed sets it with isSave false, so this waits
  // for the end of the attempt, not for success.
  ASSERT_TRUE(scene_.StepUntil([] { return FileDisposeManager::isDownload; }));
  scene_.GetWorld().Step(10);
  // The manager sets its progress to 100 only after a complete transfer, so a cut one must stay
  // below it.
  EXPECT_LT(prompt_.bufferSlider->Value(), 100.0f);
  EXPECT_FALSE(player_.PlayingPlayer->IsOpen());
  EXPECT_TRUE(prompt_.IsDownloading());
}

}  // namespace
