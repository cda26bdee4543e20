/*
 * Checks how sounds share outputs and when their callbacks run, using short generated WAV files in
 * a test scene. Callbacks append a name to events_, so the tests can compare both order and count.
 * Built-in clips are timed in exact frames, while sound files are awaited in real time because
 * their loading does not follow the frame count.
 */
#include "app/media/SourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/media/MediaTestClips.h"
#include "app/services/AppTestScene.h"
#include "platform/base/Log.h"

namespace {

class SourceManagerTest : public ::testing::Test {
 protected:
  // The scene member is already built when this body runs, so its resource folder can be filled
  // before a test asks for a clip.
  SourceManagerTest() {
    for (const char* id : {"ding", "50059", "BeginLight"}) {
      mediatest::WriteWav(scene_.ResourcesFolder() / "AudioClips" / (std::string(id) + ".wav"));
    }
  }

  // Looked up on every call rather than stored, because one test destroys the service and goes on
  // with its successor.
  SourceManager& sounds() { return SourceManager::Instance(); }
  // Counts by object name in the whole world, which also finds outputs that no longer belong to a
  // service's pool.
  std::size_t OutputObjects() {
    std::size_t count = 0;
    scene_.GetWorld().ForEachSceneObject(true, [&](engine::SceneObject& object) {
      count += object.Name() == "AudioSource" ? 1 : 0;
      return true;
    });
    return count;
  }
  /// Frames stepped until `events_` has `count` entries (at most `limit`).
  int FramesUntilEvents(std::size_t count, int limit = 200) {
    for (int frame = 1; frame <= limit; ++frame) {
      scene_.GetWorld().Step();
      if (events_.size() >= count) return frame;
    }
    // A callback that never comes yields -1 and a failed comparison instead of an endless loop.
    return -1;
  }
  SourceManager::Callback Recorder(std::string name) {
    return [this, name] { events_.push_back(name); };
  }

  apptest::AppScene scene_;
  std::vector<std::string> events_;
};

TEST_F(SourceManagerTest, SoundsOverlapOnSeparateOutputsAndIdleOnesAreReused) {
  sounds().PlayMusic("ding", Recorder("ding"));
  sounds().PlayMusic("50059", Recorder("50059"));
  ASSERT_EQ(sounds().Pool().size(), 2u);
  EXPECT_NE(sounds().Pool()[0].Get(), sounds().Pool()[1].Get());
  EXPECT_TRUE(sounds().Pool()[0]->IsPlaying());
  EXPECT_TRUE(sounds().Pool()[1]->IsPlaying());
  EXPECT_EQ(sounds().Pool()[0]->Clip()->Name(), "ding");
  // 880 samples at 8000 Hz last 0.11 s, or 5.5 frames of 20 ms, so both sounds are found ended in
  // the sixth.
  EXPECT_EQ(FramesUntilEvents(2), mediatest::kClipEndFrame);
  EXPECT_EQ(events_, (std::vector<std::string>{"ding", "50059"}));
  // Further frames must not run a callback a second time.
  scene_.GetWorld().Step(20);
  EXPECT_EQ(events_.size(), 2u);

  sounds().PlayMusic("BeginLight");
  EXPECT_EQ(sounds().Pool().size(), 2u);
  // Both outputs are idle now, and the search takes the first in pool order.
  EXPECT_EQ(sounds().Pool()[0]->Clip()->Name(), "BeginLight");
  EXPECT_TRUE(sounds().MusicisPlaying());
}

TEST_F(SourceManagerTest, AnUnknownIdCallsBackBeforePlayMusicReturns) {
  engine::LogCapture log;
  sounds().PlayMusic("no-such-sound", Recorder("done"));
  // No frame has been stepped, so the callback must have run inside PlayMusic.
  EXPECT_EQ(events_, std::vector<std::string>{"done"});
  EXPECT_FALSE(sounds().MusicisPlaying());
}

TEST_F(SourceManagerTest, SoundFilesPlayOnTheirOwnOutputsAndAFailedFileEndsTheWait) {
  const std::string path = (scene_.Persistent() / "PKG_N/voice/300001.wav").string();
  mediatest::WriteWav(path);
  sounds().OuterMusic(path, Recorder("first"));
  sounds().OuterMusic(path, Recorder("second"));  // same frame, still loading: another output
  EXPECT_EQ(sounds().Pool().size(), 2u);
  ASSERT_TRUE(scene_.StepUntilRealtime([&] { return events_.size() == 2; }));
  // Both requests have to finish, and in the order they were made.
  EXPECT_EQ(events_, (std::vector<std::string>{"first", "second"}));

  engine::LogCapture log;
  events_.clear();
  // This file is never written, so the load fails; the callback must still come, and the log must
  // name the file.
  sounds().OuterMusic((scene_.Persistent() / "PKG_N/voice/missing.wav").string(), Recorder("missing"));
  ASSERT_TRUE(scene_.StepUntilRealtime([&] { return !events_.empty(); }));
  EXPECT_EQ(events_, std::vector<std::string>{"missing"});
  EXPECT_TRUE(log.Contains("missing.wav"));
}

TEST_F(SourceManagerTest, OutputsOutliveTheirServiceButItsCallbacksDoNot) {
  sounds().PlayMusic("ding", Recorder("old scene"));
  // The raw pointer stays usable after the service is destroyed, because the output sits on its
  // own persistent object.
  engine::AudioSource* kept = sounds().Pool().at(0).Get();
  engine::Object::Destroy(sounds().Owner());  // what a scene change does to the service
  scene_.GetWorld().Step();
  EXPECT_TRUE(kept->IsPlaying());
  // Twelve more frames are twice what the clip needs, so silence and an empty event list show that
  // it ended without calling back.
  scene_.GetWorld().Step(2 * mediatest::kClipEndFrame);
  EXPECT_FALSE(kept->IsPlaying());
  EXPECT_TRUE(events_.empty());

  // The new service starts with an empty pool: an idle output of before is not reused.
  sounds().PlayMusic("ding", Recorder("new scene"));
  // One is the output left by the destroyed service, the other was made by the new one.
  EXPECT_EQ(OutputObjects(), 2u);
  EXPECT_NE(sounds().Pool().at(0).Get(), kept);
  EXPECT_EQ(FramesUntilEvents(1), mediatest::kClipEndFrame);
}

}  // namespace
