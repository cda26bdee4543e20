/*
 * Runs the video list together with its player against a local test server and stored files. Tests
 * set the state's video list, start a fill and step the world, then read the rows, the toggles and
 * the player's cover and file. Whether a video was stored beforehand decides if selecting it opens
 * the file or offers a download.
 */
#include "app/media/VideoCenterPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/media/MediaTestScene.h"
#include "app/media/Snippet.h"
#include "app/media/VideoControl.h"
#include "app/media/VidoeDownPanel.h"
#include "app/services/StateController.h"
#include "platform/ui/RawImage.h"

namespace {

using mediatest::MediaScene;

class VideoCenterPanelTest : public ::testing::Test {
 protected:
  VideoCenterPanelTest()
      : object_(scene_.Place("VideoCenterPanel")),
        panel_(*object_.GetComponent<VideoCenterPanel>()),
        player_(*object_.GetComponentInChildren<VideoControl>()) {
    scene_.GetWorld().Step();
  }

  // Puts a list into the application state. A thumbnail is served at the video's address plus
  // ".jpg", so "a.mp4" has "/videos/a.mp4.jpg"; the video itself is not served.
  void SetVideos(const std::vector<std::string>& names) {
    std::vector<SubjectVidoes> videos;
    for (const std::string& name : names) {
      const std::string path = "/videos/" + name;
      scene_.Server().ServeContent(path + ".jpg", apptest::TinyPng(), "image/png");
      videos.push_back({scene_.Server().Url(path), name, "2022-05-09"});
    }
    scene_.App().State().SetCurrentRecordVideoGroupAddress(std::move(videos));
  }
  std::vector<Snippet*> Rows() {
    std::vector<Snippet*> rows;
    for (engine::Transform* child : panel_.birthTransform->Children()) {
      // Recycled rows stay under the parent but inactive, so they are left out here.
      if (child->Owner().ActiveSelf()) rows.push_back(child->Owner().GetComponent<Snippet>());
    }
    return rows;
  }
  engine::RawImage& Cover() { return *player_.PlayCover->Owner().GetComponent<engine::RawImage>(); }

  MediaScene scene_;
  engine::SceneObject& object_;
  VideoCenterPanel& panel_;
  VideoControl& player_;
};

TEST_F(VideoCenterPanelTest, ThreeVideosGiveThreeRowsAndPrepareTheFirst) {
  scene_.StoreVideo("a.mp4");
  SetVideos({"a.mp4", "b.mp4", "c.mp4"});
  panel_.InstallTheVideoSource();
  // The first row is there before any frame is stepped, as the fill runs up to its first wait
  // inside the call.
  EXPECT_EQ(Rows().size(), 1u);
  // With frames of about 0.02 s, two make 0.04 s, short of the 0.05 s between rows; the third
  // makes 0.06 s and brings the next row. The same happens again for the third row.
  scene_.GetWorld().Step(2);
  EXPECT_EQ(Rows().size(), 1u);
  scene_.GetWorld().Step(1);
  EXPECT_EQ(Rows().size(), 2u);
  scene_.GetWorld().Step(3);
  ASSERT_EQ(Rows().size(), 3u);

  const std::vector<Snippet*> rows = Rows();
  EXPECT_TRUE(rows[0]->snippetTo->IsOn());
  EXPECT_FALSE(rows[1]->snippetTo->IsOn());
  EXPECT_FALSE(rows[0]->myMask->ActiveSelf());
  EXPECT_TRUE(rows[1]->myMask->ActiveSelf());
  EXPECT_EQ(rows[1]->VideoUrl(), scene_.Server().Url("/videos/b.mp4"));
  // The first video is stored: opened, not started; its thumbnail becomes the cover.
  ASSERT_TRUE(scene_.StepUntil([&] { return rows[0]->myTexture->GetTexture() != nullptr; }));
  scene_.GetWorld().Step(2);
  EXPECT_TRUE(player_.PlayingPlayer->IsOpen());
  EXPECT_FALSE(player_.PlayingPlayer->IsPlaying());
  EXPECT_EQ(Cover().GetTexture(), rows[0]->myTexture->GetTexture());
  EXPECT_TRUE(std::filesystem::is_regular_file(scene_.Paths().Img + "/a.mp4.jpg"));
}

TEST_F(VideoCenterPanelTest, SelectingAnotherRowDeselectsTheFirstAndPreparesItsVideo) {
  scene_.StoreVideo("a.mp4");
  SetVideos({"a.mp4", "b.mp4"});
  panel_.InstallTheVideoSource();
  // Five frames suffice for two rows, since the second comes with the third frame.
  scene_.GetWorld().Step(5);
  const std::vector<Snippet*> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);

  scene_.Tap(rows[1]->Owner());
  EXPECT_TRUE(rows[1]->snippetTo->IsOn());
  EXPECT_FALSE(rows[0]->snippetTo->IsOn());
  EXPECT_TRUE(rows[0]->myMask->ActiveSelf());
  EXPECT_FALSE(rows[1]->myMask->ActiveSelf());
  // b is not stored: offered for download, nothing playing.
  EXPECT_TRUE(player_.vidoeDownPanel->Owner().ActiveSelf());
  EXPECT_FALSE(player_.PlayingPlayer->IsOpen());
}

TEST_F(VideoCenterPanelTest, AnEmptyListLeavesTheDefaultCoverAndNothingToPlay) {
  SetVideos({});
  panel_.InstallTheVideoSource();
  scene_.GetWorld().Step();
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Cover().GetTexture(), player_.defaultCover);
  // The empty list left the player without an address, so the play button shows a hint and starts
  // nothing.
  player_.StratVideoPlay();
  EXPECT_EQ(scene_.App().Calls().back(), "ShowHelp 没有视频");
}

TEST_F(VideoCenterPanelTest, RefillingReusesTheRows) {
  SetVideos({"a.mp4", "b.mp4"});
  panel_.InstallTheVideoSource();
  // Were the first fill left running, its rows would come on top and the count would exceed two.
  panel_.InstallTheVideoSource();  // a second fill replaces the first
  scene_.GetWorld().Step(10);
  EXPECT_EQ(Rows().size(), 2u);
  SetVideos({"c.mp4"});
  panel_.InstallTheVideoSource();
  scene_.GetWorld().Step(2);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0]->VideoUrl(), scene_.Server().Url("/videos/c.mp4"));
  // Still two children for one video: the row for "c.mp4" reuses an old one and the other waits
  // inactive.
  EXPECT_EQ(panel_.birthTransform->ChildCount(), 2);
}

}  // namespace
