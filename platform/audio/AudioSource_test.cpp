/*
 * Steps a World in 20 ms frames and checks when an AudioSource starts, holds and stops. The
 * fixture supplies one source holding a 0.11 s clip that is not yet playing. Expected frame counts
 * are the sound left, at its playback rate, divided by 0.02 s and rounded up.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// 0.11 s at 8 kHz: not a whole number of 20 ms frames, so the end frame is unambiguous.
std::shared_ptr<AudioClip> ShortClip(const char* name = "ding") {
  return AudioClip::Create(name, 1, 8000, std::vector<float>(880, 0.25f));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // The clip is set after AddComponent, so play-on-awake finds no clip when the source is enabled
  // and the tests begin in silence.
  AudioSourceTest() : object_(SceneObject::Create("Speaker")), source_(object_.AddComponent<AudioSource>()) {
    source_.SetClip(ShortClip());
  }

  // Frames stepped until the source stops, at most `limit`.
  int FramesUntilSilent(int limit = 500) {
    // Steps before it looks, so the result counts from 1. A source that outlasts the limit gives
    // -1, which fails the comparison instead of looping forever.
    for (int frame = 1; frame <= limit; ++frame) {
      world_.Step();
      if (!source_.IsPlaying()) return frame;
    }
    return -1;
  }

  // Declared first, because the object and the source are created in this world.
  World world_;
  SceneObject& object_;
  AudioSource& source_;
};

TEST_F(AudioSourceTest, NonLoopingClipStopsByItselfAtItsEnd) {
  source_.Play();
  EXPECT_TRUE(source_.IsPlaying());
  EXPECT_EQ(FramesUntilSilent(), 6);  // 5 frames = 0.10 s < 0.11 s <= 6 frames
  EXPECT_EQ(source_.GetTime(), 0.0f);
  ASSERT_FALSE(world_.Service<AudioSystem>().PlayRecords().empty());
  EXPECT_EQ(world_.Service<AudioSystem>().PlayRecords().back().clip, "ding");
  EXPECT_EQ(world_.Service<AudioSystem>().PlayRecords().back().source_object, "Speaker");
}

TEST_F(AudioSourceTest, LoopWrapsAndStopRewinds) {
  source_.SetLoop(true);
  source_.Play();
  world_.Step(10);  // 0.20 s into a 0.11 s loop
  EXPECT_TRUE(source_.IsPlaying());
  // 0.20 s - 0.11 s = 0.09 s: the wrap keeps the overshoot rather than restarting at 0.
  EXPECT_NEAR(source_.GetTime(), 0.09f, 1e-5f);
  source_.Stop();
  EXPECT_FALSE(source_.IsPlaying());
  EXPECT_EQ(source_.GetTime(), 0.0f);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionUntilUnPause) {
  source_.Play();
  world_.Step(2);
  source_.Pause();
  EXPECT_FALSE(source_.IsPlaying());
  world_.Step(20);
  EXPECT_NEAR(source_.GetTime(), 0.04f, 1e-6f);
  source_.UnPause();
  EXPECT_TRUE(source_.IsPlaying());
  // 0.11 s - 0.04 s leaves 0.07 s, or 3.5 frames, so the fourth ends it; the 20 paused frames
  // count for nothing.
  EXPECT_EQ(FramesUntilSilent(), 4);
}

TEST_F(AudioSourceTest, GlobalPauseKeepsReportingPlaying) {
  source_.Play();
  world_.Step();
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::IsPaused());
  world_.Step(50);
  EXPECT_TRUE(source_.IsPlaying());
  EXPECT_NEAR(source_.GetTime(), 0.02f, 1e-6f);
  AudioListener::SetPause(false);
  // One frame was played before the pause, so 0.09 s is left: 4.5 frames.
  EXPECT_EQ(FramesUntilSilent(), 5);
}

TEST_F(AudioSourceTest, DelayedPlayReportsPlayingDuringTheDelay) {
  source_.PlayDelayed(1.0f);
  world_.Step(50);
  EXPECT_TRUE(source_.IsPlaying());
  EXPECT_NEAR(source_.GetTime(), 0.0f, 1e-6f);
  // The 50 frames used up the 1 s delay exactly, so the whole clip still lies ahead.
  EXPECT_EQ(FramesUntilSilent(), 6);
}

TEST_F(AudioSourceTest, TimeScaleZeroDoesNotStopSound) {
  Time::SetTimeScale(0.0f);
  source_.Play();
  EXPECT_EQ(FramesUntilSilent(), 6);
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutChangingTheClip) {
  const auto blip = AudioClip::Create("blip", 1, 8000, std::vector<float>(400, 0.1f));  // 0.05 s
  source_.PlayOneShot(blip);
  EXPECT_TRUE(source_.IsPlaying());
  EXPECT_EQ(source_.Clip()->Name(), "ding");
  // 0.05 s is 2.5 frames. The source's own clip was never started, so the one-shot alone keeps
  // IsPlaying() true.
  EXPECT_EQ(FramesUntilSilent(), 3);
  EXPECT_TRUE(world_.Service<AudioSystem>().PlayRecords().back().one_shot);
}

TEST_F(AudioSourceTest, DisablingStopsAndDisabledSourcesRefuseToPlay) {
  source_.Play();
  object_.SetActive(false);
  EXPECT_FALSE(source_.IsPlaying());
  LogCapture capture;
  source_.Play();
  EXPECT_FALSE(source_.IsPlaying());
  EXPECT_TRUE(capture.Contains("disabled audio source"));
  object_.SetActive(true);  // plays on enable with a clip, as configured by default
  EXPECT_TRUE(source_.IsPlaying());
}

TEST_F(AudioSourceTest, CopiesKeepSettingsButNotPlayback) {
  source_.SetVolume(2.0f);
  source_.SetPitch(1.5f);
  // With play-on-awake left on, the copy could start by itself and hide whether playback had been
  // copied.
  source_.SetPlayOnAwake(false);
  source_.Play();
  AudioSource& copy = SceneObject::Instantiate(source_);
  EXPECT_FALSE(copy.IsPlaying());
  EXPECT_EQ(copy.Volume(), 1.0f);
  EXPECT_EQ(copy.Pitch(), 1.5f);
  EXPECT_EQ(copy.Clip(), source_.Clip());
  // Pitch 1.5 runs the 0.11 s clip in 0.0733 s: four frames.
  EXPECT_EQ(FramesUntilSilent(), 4);
}

TEST_F(AudioSourceTest, DestroyedSourcesLeaveTheSystem) {
  source_.Play();
  AudioSystem& system = world_.Service<AudioSystem>();
  EXPECT_EQ(system.Sources().size(), 1u);
  Object::Destroy(object_);
  // The system follows plain pointers each frame, so a destroyed source has to leave its list.
  world_.Step(3);
  EXPECT_TRUE(system.Sources().empty());
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
  AudioSource& empty = SceneObject::Create("Empty").AddComponent<AudioSource>();
  empty.Play();
  empty.PlayDelayed(0.5f);
  EXPECT_FALSE(empty.IsPlaying());
}

}  // namespace
}  // namespace engine
