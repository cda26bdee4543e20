/*
 * Drives VideoPlayer components through a World and checks their clock, flags and texture bytes.
 * The expected times rest on a world step of 0.02 s, so 25 steps at rate 1 give 0.5 s. Files for
 * the bad-input cases go into a temporary directory that is created and removed around each test.
 */
#include "platform/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "tests/support/TestTree.h"

namespace engine {
namespace {

const std::string kClip = testtree::Fixture("video/clip.mp4").string();
// Tied to the fixture clip, as are the 64 x 48 size and the key frame position the tests below
// rely on; replacing the clip means revisiting them all.
constexpr double kClipSeconds = 2.0;

// Returns a copy, so a picture taken earlier can be compared after later frames reach the same
// texture. The player must be open, since Texture() is null otherwise.
std::vector<std::uint8_t> PixelsOf(const VideoPlayer& player) {
  const auto pixels = player.Texture()->Pixels();
  return {pixels.begin(), pixels.end()};
}

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("df-video-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  VideoPlayer& MakePlayer(const char* name = "Player") {
    return SceneObject::Create(name).AddComponent<VideoPlayer>();
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir_ / name;
    // The temporary stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file closed before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  static std::string ReadClip() {
    std::ifstream in(kClip, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  World world_;
  std::filesystem::path dir_;
};

TEST_F(VideoPlayerTest, OpensPausedAtTheFirstFrameWithItsDuration) {
  VideoPlayer& player = MakePlayer();
  // Only Awake sets ready_, so this expects it to have run by the time AddComponent returns.
  EXPECT_TRUE(player.IsReady());
  EXPECT_FALSE(player.IsOpen());
  EXPECT_LT(player.Duration(), 0.0);
  ASSERT_TRUE(player.Open(kClip));
  EXPECT_NEAR(player.Duration(), kClipSeconds, 1e-6);
  EXPECT_EQ(player.SeekableRanges(), (std::vector<TimeRange>{{0.0, player.Duration()}}));
  EXPECT_FALSE(player.IsPlaying());
  ASSERT_NE(player.Texture(), nullptr);
  EXPECT_EQ(player.Texture()->Width(), 64);
  EXPECT_EQ(player.Texture()->Height(), 48);
  // Without Play, Update returns before touching the clock, which is why the time is compared
  // exactly.
  world_.Step(10);
  EXPECT_EQ(player.Time(), 0.0);
}

TEST_F(VideoPlayerTest, PlayingAdvancesTimeAndPicturesAtTheRate) {
  VideoPlayer& player = MakePlayer();
  ASSERT_TRUE(player.Open(kClip));
  const auto first = PixelsOf(player);
  player.Play();
  world_.Step(25);
  EXPECT_NEAR(player.Time(), 0.5, 1e-9);
  EXPECT_NE(PixelsOf(player), first);

  player.Pause();
  EXPECT_TRUE(player.IsPaused());
  world_.Step(10);
  EXPECT_NEAR(player.Time(), 0.5, 1e-9);

  player.SetPlaybackRate(1.5f);
  player.Play();
  world_.Step(10);
  // Ten steps of 0.02 s at rate 1.5 add 0.3 s to the 0.5 s held through the pause.
  EXPECT_NEAR(player.Time(), 0.8, 1e-6);
  player.SetPlaybackRate(100.0f);
  EXPECT_EQ(player.PlaybackRate(), VideoPlayer::kMaxRate);
}

TEST_F(VideoPlayerTest, KeepsPlayingWhileGameTimeIsStopped) {
  VideoPlayer& player = MakePlayer();
  ASSERT_TRUE(player.Open(kClip));
  player.Play();
  Time::SetTimeScale(0.0f);
  world_.Step(5);
  Time::SetTimeScale(1.0f);
  // Five steps still count 0.02 s each because Update uses the unscaled delta; a scaled one would
  // leave the time at 0.
  EXPECT_NEAR(player.Time(), 0.1, 1e-9);
}

TEST_F(VideoPlayerTest, SeekShowsTheSameFrameAsPlayingThere) {
  VideoPlayer& played = MakePlayer("Played");
  VideoPlayer& sought = MakePlayer("Sought");
  ASSERT_TRUE(played.Open(kClip));
  ASSERT_TRUE(sought.Open(kClip));
  played.Play();
  world_.Step(65);  // 1.3 s, three frames past a key frame
  played.Pause();
  // This player was never started, so its clock is still 0 here. The seek must decode forward from
  // the key frame to match the other player's picture; stopping at the key frame would show an
  // earlier one.
  sought.Seek(1.3);
  EXPECT_NEAR(sought.Time(), 1.3, 1e-9);
  EXPECT_EQ(PixelsOf(sought), PixelsOf(played));

  sought.Seek(50.0);
  EXPECT_NEAR(sought.Time(), kClipSeconds, 1e-6);
  sought.Seek(-3.0);
  EXPECT_EQ(sought.Time(), 0.0);
}

TEST_F(VideoPlayerTest, StopsAtTheEndAndPlaysAgainFromTheStart) {
  VideoPlayer& player = MakePlayer();
  ASSERT_TRUE(player.Open(kClip));
  player.Play();
  // 120 steps make 2.4 s, past the 2 s clip, so the clock is pinned to its length and playing_ is
  // cleared.
  world_.Step(120);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_NEAR(player.Time(), kClipSeconds, 1e-6);
  player.Play();
  world_.Step(5);
  // Play rewound first: five steps from 0 give 0.1 s.
  EXPECT_NEAR(player.Time(), 0.1, 1e-6);
  player.Stop();
  EXPECT_EQ(player.Time(), 0.0);
  EXPECT_FALSE(player.IsPlaying());
  player.Close();
  EXPECT_FALSE(player.IsOpen());
  EXPECT_EQ(player.Texture(), nullptr);
}

TEST_F(VideoPlayerTest, RefusesWhatIsNotAPlayableLocalVideo) {
  const std::string clip = ReadClip();
  // Guarantees that the 200-byte cut below drops more than half of the clip.
  ASSERT_GT(clip.size(), 400u);
  // The network entry is refused because the decoder's protocol whitelist holds only "file".
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"text", WriteFile("notes.mp4", "this is not a video\n")},
      {"empty", WriteFile("empty.mp4", "")},
      {"missing", (dir_ / "missing.mp4").string()},
      {"truncated", WriteFile("cut.mp4", clip.substr(0, 200))},
      {"network", "http://127.0.0.1:9/clip.mp4"},
  };
  for (const auto& [what, path] : cases) {
    SCOPED_TRACE(what);
    // Created anew for each case, so a line logged by an earlier one cannot satisfy the check.
    LogCapture capture;
    VideoPlayer& player = MakePlayer(what);
    EXPECT_FALSE(player.Open(path));
    EXPECT_TRUE(capture.Contains("VideoPlayer: cannot play"));
    EXPECT_FALSE(player.IsOpen());
    player.Play();
    world_.Step(2);
    EXPECT_FALSE(player.IsPlaying());
  }
}

TEST_F(VideoPlayerTest, DamagedBodyPlaysToTheEndWithoutCrashing) {
  std::string clip = ReadClip();
  // Keep the header (the index sits at the front) and scramble the frames behind it.
  for (std::size_t i = clip.size() / 2; i < clip.size(); i += 7) clip[i] = static_cast<char>(clip[i] ^ 0x5A);
  VideoPlayer& player = MakePlayer();
  ASSERT_TRUE(player.Open(WriteFile("damaged.mp4", clip)));
  player.Play();
  // 150 steps make 3 s. The clock follows world steps rather than decoded frames, so playback ends
  // at the stated length even where packets fail to decode.
  world_.Step(150);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(VideoPlayerTest, CopyKeepsTheRateButOpensNothing) {
  VideoPlayer& player = MakePlayer();
  ASSERT_TRUE(player.Open(kClip));
  player.SetPlaybackRate(0.75f);
  VideoPlayer& copy = SceneObject::Instantiate(player);
  EXPECT_EQ(copy.PlaybackRate(), 0.75f);
  // The source is open at this point, so a closed copy shows that the media did not carry over
  // with the rate.
  EXPECT_FALSE(copy.IsOpen());
}

}  // namespace
}  // namespace engine
