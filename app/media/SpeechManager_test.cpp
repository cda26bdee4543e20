/*
 * Drives a SpeechManager through whole prompts in a test scene and checks when they end, what they
 * report and which callbacks run. Each test hands Speak a callback from Recorder or one of its
 * own, steps the world frame by frame, then compares the entries in `events_` with the expected
 * order. An entry holds the status read inside the call, so one string proves both that the
 * callback ran and what the manager reported then. Voice ids go through the static
 * GameContext::configVoice table, which the fixture empties around each test.
 */
#include "app/media/SpeechManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/framework/GameContext.h"
#include "app/media/MediaTestClips.h"
#include "app/services/AppTestScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/core/Time.h"

namespace {

using Status = SpeechManager::Status;

class SpeechManagerTest : public ::testing::Test {
 protected:
  // The audio source exists before the manager and is handed over explicitly, so a test can later
  // swap it for null. The voice table is static and would carry ids from one test into the next,
  // hence the clearing here and in the destructor.
  SpeechManagerTest() {
    engine::SceneObject& object = engine::SceneObject::Create("Speech");
    source_ = &object.AddComponent<engine::AudioSource>();
    speech_ = &object.AddComponent<SpeechManager>();
    speech_->SetAudioSource(source_);
    GameContext::configVoice.clear();
  }
  ~SpeechManagerTest() override { GameContext::configVoice.clear(); }

  /// A callback that records "<name> <status inside the call>".
  SpeechCallback Recorder(std::string name) {
    // The name is copied into the callback, while the status is read when the callback runs: "end
    // idle" therefore means the manager had already left Play before it called out.
    return SpeechCallback([this, name] { events_.push_back(name + " " + StatusName(speech_->GetStatus())); });
  }
  static std::string StatusName(Status status) {
    return status == Status::Idle ? "idle" : status == Status::Play ? "play" : "other";
  }

  /// Frames stepped until `events_` has `count` entries (at most `limit`).
  int FramesUntilEvents(std::size_t count, int limit = 200) {
    for (int frame = 1; frame <= limit; ++frame) {
      scene_.GetWorld().Step();
      if (events_.size() >= count) return frame;
    }
    return -1;
  }

  apptest::AppScene scene_;
  // Both pointers refer to components of the scene object made in the constructor; the fixture
  // never deletes them.
  engine::AudioSource* source_ = nullptr;
  SpeechManager* speech_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(SpeechManagerTest, APromptEndsInTheFirstFrameAfterItsClipWithTheStatusIdle) {
  speech_->Speak(mediatest::Clip(), Recorder("end"));
  EXPECT_TRUE(speech_->isPlaying());
  EXPECT_EQ(speech_->GetStatus(), Status::Play);
  EXPECT_EQ(FramesUntilEvents(1), mediatest::kClipEndFrame);
  EXPECT_EQ(events_, std::vector<std::string>{"end idle"});
  EXPECT_EQ(speech_->PlayCount(), 0);
  // Twenty further frames would reveal a callback that is run again after its clip has ended.
  scene_.GetWorld().Step(20);
  EXPECT_EQ(events_.size(), 1u);
  EXPECT_FALSE(speech_->isPlaying());
}

TEST_F(SpeechManagerTest, ACallbackThatSpeaksAgainKeepsItsNewCallback) {
  const SpeechCallback second = Recorder("second");
  // The second Speak happens inside the end callback of the first. The manager must therefore let
  // go of the old callback without wiping the one just stored, or "second" would never be
  // recorded.
  speech_->Speak(mediatest::Clip(), SpeechCallback([&] {
                   events_.push_back("first");
                   speech_->Speak(mediatest::Clip(), second);
                 }));
  EXPECT_EQ(FramesUntilEvents(1), mediatest::kClipEndFrame);
  // Counting starts afresh after the first end, so the second clip takes as many frames as the
  // first, with no frame lost or gained by being started from a callback.
  EXPECT_EQ(FramesUntilEvents(2), mediatest::kClipEndFrame);
  EXPECT_EQ(events_, (std::vector<std::string>{"first", "second idle"}));

  // Re-using an equal callback (the same operation on the same object) loses it.
  struct Repeater {
    SpeechManager* speech;
    int ends = 0;
    void OnEnd() {
      if (++ends == 1) speech->Speak(mediatest::Clip(), SpeechCallback::Member<&Repeater::OnEnd>(*this));
    }
  } repeater{speech_};
  speech_->Speak(mediatest::Clip(), SpeechCallback::Member<&Repeater::OnEnd>(repeater));
  // Three clip lengths leave ample room for a second end. `ends` still stays at 1, because the
  // callback passed from inside OnEnd equals the one being run.
  scene_.GetWorld().Step(3 * mediatest::kClipEndFrame);
  EXPECT_EQ(repeater.ends, 1);
  EXPECT_FALSE(speech_->isPlaying());
}

TEST_F(SpeechManagerTest, ANewClipReplacesTheSoundingOneAndItsCallback) {
  // The file is really written, so the request by id further down is dropped because of the play
  // count and not for want of a voice.
  GameContext::configVoice[300001] = (scene_.Persistent() / "300001.wav").string();
  mediatest::WriteWav(GameContext::configVoice[300001]);
  speech_->Speak(mediatest::Clip(), Recorder("old"));
  scene_.GetWorld().Step(2);
  speech_->Speak(mediatest::Clip(), Recorder("new"));
  // Replacing a sounding clip does not lower the count: two calls to Speak give 2, and the one end
  // that follows brings it to 1, not 0. The status is Idle all the same, so the count cannot be
  // used to tell whether something sounds.
  EXPECT_EQ(speech_->PlayCount(), 2);
  speech_->Speak(300001, Recorder("by id"));  // ignored while two plays are counted
  EXPECT_EQ(FramesUntilEvents(1), mediatest::kClipEndFrame);
  EXPECT_EQ(events_, std::vector<std::string>{"new idle"});
  EXPECT_EQ(speech_->PlayCount(), 1);
  EXPECT_EQ(speech_->GetStatus(), Status::Idle);
  // Neither "old" nor "by id" turns up later: a replaced callback and an ignored request are both
  // dropped silently.
  scene_.GetWorld().Step(20);
  EXPECT_EQ(events_.size(), 1u);
}

TEST_F(SpeechManagerTest, StopLowersTheCountOnceAndCallsNothing) {
  speech_->Speak(mediatest::Clip(), Recorder("kept"));
  speech_->Stop();
  EXPECT_EQ(speech_->PlayCount(), 0);
  EXPECT_EQ(speech_->GetStatus(), Status::Idle);
  // The second Stop finds a count of 0 and leaves it there instead of going to -1.
  speech_->Stop();
  EXPECT_EQ(speech_->PlayCount(), 0);
  scene_.GetWorld().Step(10);
  EXPECT_TRUE(events_.empty());
  // The callback left over from before Stop is overwritten by this request, so "kept" is never
  // recorded and "next" is the sole entry.
  speech_->Speak(mediatest::Clip(), Recorder("next"));
  EXPECT_EQ(FramesUntilEvents(1), mediatest::kClipEndFrame);
  EXPECT_EQ(events_, std::vector<std::string>{"next idle"});
}

TEST_F(SpeechManagerTest, ARequestThatCannotBePlayedStillEndsItsCallersWait) {
  // No clip, nothing stored: only the request's own callback.
  speech_->Speak(nullptr, Recorder("no clip"));
  // Voice id 0 with nothing at all: nothing happens.
  speech_->Speak(0);
  // No frame has been stepped yet, so a request without a clip runs its callback inside Speak
  // itself.
  EXPECT_EQ(events_, std::vector<std::string>{"no clip idle"});
  EXPECT_EQ(speech_->GetStatus(), Status::Idle);
  EXPECT_EQ(speech_->PlayCount(), 0);

  // A stored callback survives Stop; a missing clip ends it, then the request's own runs,
  // and an equal one runs only once.
  events_.clear();
  const SpeechCallback stored = Recorder("stored");
  speech_->Speak(mediatest::Clip(), stored);
  speech_->Stop();
  // Traced: "stored" is still held after Stop, so id 0 ends it first and then runs its own
  // callback. The clip after that stores "stored" again, and the null clip brings an equal
  // callback, which gives one more entry instead of two.
  speech_->Speak(0, Recorder("id 0"));
  speech_->Speak(mediatest::Clip(), stored);
  speech_->Speak(nullptr, stored);
  EXPECT_EQ(events_, (std::vector<std::string>{"stored idle", "id 0 idle", "stored idle"}));

  // An id without a voice file, and a voice file that does not load.
  events_.clear();
  engine::LogCapture log;
  speech_->Speak(mediatest::Clip(), Recorder("sounding"));
  // An unknown id leaves the sounding clip alone: its own callback runs at once with the status
  // still Play, and the callback of "sounding" stays pending.
  speech_->Speak(400123, Recorder("no file"));
  EXPECT_EQ(events_, std::vector<std::string>{"no file play"});
  EXPECT_TRUE(speech_->isPlaying());
  // The id is in the table but no file is written there, so the miss shows up when loading fails
  // and not inside Speak. That is why the test waits in real time below.
  GameContext::configVoice[300002] = (scene_.Persistent() / "missing.wav").string();
  speech_->Speak(300002, Recorder("bad file"));
  const auto bad_file_ended = [&] {
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test. The status word after the name is thereby ignored.
    return std::any_of(events_.begin(), events_.end(),
                       [](const std::string& e) { return e.rfind("bad file", 0) == 0; });
  };
  ASSERT_TRUE(scene_.StepUntilRealtime(bad_file_ended));
  // Each miss says once what went unheard.
  EXPECT_EQ(log.Count("no voice clip for speech id 400123"), 1);
  EXPECT_EQ(log.Count("no voice clip for file://" + GameContext::configVoice[300002]), 1);

  // Without an audio output nothing ever sounds, and waits still end.
  scene_.GetWorld().Step(2 * mediatest::kClipEndFrame);
  events_.clear();
  speech_->SetAudioSource(nullptr);
  speech_->Speak(mediatest::Clip(), Recorder("no output"));
  EXPECT_EQ(events_, std::vector<std::string>{"no output idle"});
  EXPECT_FALSE(speech_->isPlaying());
}

TEST_F(SpeechManagerTest, VoiceFilesLoadAndSpeakUnlessSkipped) {
  GameContext::configVoice[200001] = (scene_.Persistent() / "PKG_N/voice/200001.wav").string();
  mediatest::WriteWav(GameContext::configVoice[200001]);
  speech_->SetSkipSpeaking(true);
  speech_->Speak(200001, Recorder("skipped"));
  scene_.GetWorld().Step(20);
  // A skipped voice id does not run its callback either, unlike a request whose clip is missing;
  // code that waits for the callback gets no call here.
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(speech_->isPlaying());
  speech_->Speak(mediatest::Clip(), Recorder("clip"));  // clips still sound
  EXPECT_TRUE(speech_->isPlaying());
  EXPECT_EQ(FramesUntilEvents(1), mediatest::kClipEndFrame);

  speech_->SetSkipSpeaking(false);
  speech_->Speak(200001, Recorder("voice"));
  EXPECT_EQ(speech_->GetStatus(), Status::Idle);  // until the file has loaded
  // The frame count below starts once the status is Play, which keeps the loading time out of it.
  ASSERT_TRUE(scene_.StepUntilRealtime([&] { return speech_->GetStatus() == Status::Play; }));
  // The loaded clip is named after its file, without folder or extension.
  EXPECT_EQ(source_->Clip()->Name(), "200001");
  // The entry of "clip" is still in the list, so the voice's end is the second one.
  EXPECT_EQ(FramesUntilEvents(2), mediatest::kClipEndFrame);
  EXPECT_EQ(events_.back(), "voice idle");
}

TEST_F(SpeechManagerTest, AStartDelayCountsAsPlayingAndTheVolumeIsAlwaysHalf) {
  source_->SetVolume(1.0f);
  speech_->Speak(mediatest::Clip(), Recorder("end"), 1.0f);
  // Speak sets the volume at the call, before the delay has passed, and overrides the 1.0 set on
  // the source.
  EXPECT_EQ(source_->Volume(), 0.5f);
  // Fifty frames cover the delay of 1.0 s, so a frame is about 0.02 s. The manager must count as
  // playing all through it, or a caller polling isPlaying would take the prompt for finished
  // before it is heard.
  for (int frame = 0; frame < 50; ++frame) {
    scene_.GetWorld().Step();
    ASSERT_TRUE(speech_->isPlaying()) << frame;
  }
  EXPECT_TRUE(events_.empty());
  // One frame of tolerance is allowed for where the delay ends between two frames.
  EXPECT_NEAR(FramesUntilEvents(1), mediatest::kClipEndFrame, 1);
}

TEST_F(SpeechManagerTest, TheInstanceReadsAsNoneOnceDestroyed) {
  EXPECT_EQ(SpeechManager::Instance(), speech_);
  speech_->Speak(mediatest::Clip());
  // The object is destroyed while its clip sounds, and Instance must read null at once, before the
  // next frame. From here on `speech_` must not be used.
  engine::Object::Destroy(speech_->Owner());
  EXPECT_EQ(SpeechManager::Instance(), nullptr);
  scene_.GetWorld().Step();
  EXPECT_EQ(SpeechManager::Instance(), nullptr);
}

}  // namespace
