/*
 * Checks the mixer at two levels. Hand-built voices are first mixed straight into buffers and
 * compared sample by sample; then sources in a World are stepped, with the mix taken before each
 * advance, and the stream is compared with the clip and the reported time. Ramp clips show which
 * frame a sample came from, and constant clips show the gain. At 1000 frames per second one output
 * frame lasts a millisecond, so a position of 0.007 s is frame 7.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine {
namespace {

constexpr int kRate = 1000;  // output frames per second in these tests: 20 per 20 ms frame

// Mono ramp 1, 2, ..., n (scaled) so every sample shows where it came from.
std::shared_ptr<AudioClip> Ramp(int frames, int rate = kRate, float scale = 0.01f) {
  std::vector<float> samples(static_cast<std::size_t>(frames));
  // Starting at 1 and not 0 keeps the first sample apart from silence, which SoundingFrames
  // depends on.
  for (int i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = scale * static_cast<float>(i + 1);
  return AudioClip::Create("ramp", 1, rate, std::move(samples));
}

std::shared_ptr<AudioClip> Constant(int frames, float value, int channels = 1) {
  return AudioClip::Create("constant", channels, kRate,
                           std::vector<float>(static_cast<std::size_t>(frames * channels), value));
}

std::vector<float> Left(const std::vector<float>& stereo) {
  std::vector<float> left;
  for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
  return left;
}

std::vector<float> MixFrames(const std::vector<AudioVoice>& voices, int frames, std::int64_t offset = 0) {
  std::vector<float> out(static_cast<std::size_t>(frames * 2), 9.0f);  // Mix must overwrite
  AudioMixer::Mix(voices, kRate, out, offset);
  return out;
}

// Index of the last non-silent frame + 1.
int SoundingFrames(const std::vector<float>& samples, std::size_t channels = 2) {
  int last = 0;
  // Integer division gives both samples of a stereo frame the same index. Pass 1 as `channels` for
  // a stream that Left() has already reduced.
  for (std::size_t i = 0; i < samples.size(); ++i)
    if (samples[i] != 0.0f) last = static_cast<int>(i / channels) + 1;
  return last;
}

TEST(AudioMixerTest, MixesOnBuffers) {
  const auto ramp = Ramp(10);
  const auto quarter = Constant(40, 0.25f);
  const auto stereo = AudioClip::Create("lr", 2, kRate, {0.5f, -0.5f, 0.5f, -0.5f});
  // Half the output rate moves 0.5 clip frames per output frame, so output frame 1 lies midway
  // between .01 and .02 and reads .015.
  const auto slow = Ramp(10, kRate / 2);
  struct Case {
    const char* name;
    std::vector<AudioVoice> voices;
    std::vector<float> left;  // expected left channel, 12 frames
  };
  // Voice fields in order: clip, position and delay in seconds, pitch, gain, pan, loop. In the
  // clamping case 0.25 * 3 twice makes 1.5, which is cut to 1. Backwards from 0.010 s starts at
  // position 10, one past the last sample; the index is held at 9, so .10 is heard for position 10
  // and again for position 9.
  const std::vector<Case> cases = {
      {"two sources add",
       {{quarter.get(), 0, 0, 1, 1}, {quarter.get(), 0, 0, 1, 0.5f}},
       std::vector<float>(12, 0.375f)},
      {"sum clamps",
       {{quarter.get(), 0, 0, 1, 3}, {quarter.get(), 0, 0, 1, 3}},
       std::vector<float>(12, 1.0f)},
      {"ends at the clip's end",
       {{ramp.get()}},
       {.01f, .02f, .03f, .04f, .05f, .06f, .07f, .08f, .09f, .10f, 0, 0}},
      {"starts at the position", {{ramp.get(), 0.007}}, {.08f, .09f, .10f, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"silent during the delay",
       {{ramp.get(), 0, 0.003}},
       {0, 0, 0, .01f, .02f, .03f, .04f, .05f, .06f, .07f, .08f, .09f}},
      {"pitch 2 skips every other sample",
       {{ramp.get(), 0, 0, 2}},
       {.01f, .03f, .05f, .07f, .09f, 0, 0, 0, 0, 0, 0, 0}},
      {"loop wraps at the end, exactly",
       {{ramp.get(), 0.008, 0, 1, 1, 0, true}},
       {.09f, .10f, .01f, .02f, .03f, .04f, .05f, .06f, .07f, .08f, .09f, .10f}},
      {"backwards from the end",
       {{ramp.get(), 0.010, 0, -1}},
       {.10f, .10f, .09f, .08f, .07f, .06f, .05f, .04f, .03f, .02f, .01f, 0}},
      {"half-rate clip is interpolated",
       {{slow.get()}},
       {.01f, .015f, .02f, .025f, .03f, .035f, .04f, .045f, .05f, .055f, .06f, .065f}},
      {"stereo clip keeps its channels", {{stereo.get()}}, {.5f, .5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"zero gain is silent", {{quarter.get(), 0, 0, 1, 0}}, std::vector<float>(12, 0.0f)},
  };
  for (const Case& c : cases) {
    const std::vector<float> left = Left(MixFrames(c.voices, 12));
    ASSERT_EQ(left.size(), c.left.size()) << c.name;
    for (std::size_t i = 0; i < left.size(); ++i)
      EXPECT_NEAR(left[i], c.left[i], 1e-6f) << c.name << " frame " << i;
  }
  // Right channel of the stereo clip and panning.
  EXPECT_FLOAT_EQ(MixFrames({{stereo.get()}}, 2)[1], -0.5f);
  // Panning turns down the far side and never raises the near one: at pan 0.5 the left gain is
  // 0.5, and the right gain is capped at 1.
  const std::vector<float> panned = MixFrames({{quarter.get(), 0, 0, 1, 1, 0.5f}}, 1);
  EXPECT_FLOAT_EQ(panned[0], 0.125f);
  EXPECT_FLOAT_EQ(panned[1], 0.25f);
}

TEST(AudioMixerTest, PitchTwoHalvesTheDurationAndAnOffsetContinuesTheSpan) {
  const auto clip = Constant(100, 0.5f);
  // The buffers are longer than the sound, so the counts show where the clip ends: 100 frames at
  // pitch 1, 100 / 2 and 100 / 0.5 below.
  EXPECT_EQ(SoundingFrames(MixFrames({{clip.get()}}, 200)), 100);
  EXPECT_EQ(SoundingFrames(MixFrames({{clip.get(), 0, 0, 2}}, 200)), 50);
  EXPECT_EQ(SoundingFrames(MixFrames({{clip.get(), 0, 0, 0.5f}}, 300)), 200);
  // Mixing a span in two pieces gives the same samples as in one.
  const auto ramp = Ramp(50);
  // Chosen to cross the awkward places: the 3-frame delay falls in the first piece, the step of
  // 1.5 lands between samples, and the loop wraps at output frame 34 (4 + 31 * 1.5 = 50.5), inside
  // the second piece.
  const std::vector<AudioVoice> voices = {{ramp.get(), 0.004, 0.003, 1.5f, 1, 0, true}};
  std::vector<float> whole = MixFrames(voices, 60);
  std::vector<float> pieces = MixFrames(voices, 25);
  const std::vector<float> rest = MixFrames(voices, 35, 25);
  pieces.insert(pieces.end(), rest.begin(), rest.end());
  // Exact equality holds because a frame's position comes from offset + i, not from a running sum
  // that would round differently in two pieces.
  EXPECT_EQ(pieces, whole);
}

// Sources in a World, mixed frame by frame the way the device does it.
class AudioMixerWorldTest : public ::testing::Test {
 protected:
  AudioMixerWorldTest()
      : object_(SceneObject::Create("Speaker")), source_(object_.AddComponent<AudioSource>()), mixer_(kRate) {
    // The tests choose the clip and start it themselves.
    source_.SetPlayOnAwake(false);
  }

  // Steps frames, mixing each frame's span before the advance, and returns the stream.
  std::vector<float> Run(int frames) {
    std::vector<float> stream;
    const HookId hook = world_.AddHook(
        Stage::EarlyUpdate,
        [&] {
          // The limit is far above the 20 frames of a step, so nothing is skipped here.
          const auto span =
              mixer_.MixAhead(world_.Service<AudioSystem>(), world_.Times().UnscaledDeltaTime(), 1 << 20);
          stream.insert(stream.end(), span.begin(), span.end());
        },
        -10);
    world_.Step(frames);
    // The hook refers to the local `stream`, so it must be gone before Run returns.
    world_.RemoveHook(hook);
    return Left(stream);
  }

  // Declared first because members are initialised in this order, and the object and source are
  // created in this world.
  World world_;
  SceneObject& object_;
  AudioSource& source_;
  AudioMixer mixer_;
};

TEST_F(AudioMixerWorldTest, FrameByFrameStreamIsTheWholeClipAndMatchesTheReportedTime) {
  const auto ramp = Ramp(110, kRate, 0.005f);  // 0.11 s: ends inside the sixth 20 ms frame
  source_.SetClip(ramp);
  source_.Play();
  const std::vector<float> stream = Run(8);
  // 8 steps of 20 frames: 110 carry the clip and the last 50 must be silent.
  ASSERT_EQ(stream.size(), 160u);
  for (std::size_t i = 0; i < 110; ++i) EXPECT_NEAR(stream[i], ramp->Data()[i], 1e-6f) << i;
  EXPECT_EQ(SoundingFrames(stream, 1), 110);
  EXPECT_FALSE(source_.IsPlaying());

  // A loop heard across frames wraps exactly where GetTime() says it is.
  source_.SetLoop(true);
  source_.Play();
  // 200 frames of a 110-frame loop wrap once, inside the sixth step, and end at frame 90, which is
  // 0.09 s.
  const std::vector<float> looped = Run(10);
  for (std::size_t i = 0; i < looped.size(); ++i) EXPECT_NEAR(looped[i], ramp->Data()[i % 110], 1e-6f) << i;
  EXPECT_NEAR(source_.GetTime(), 0.2 - 0.11, 1e-6);
}

TEST_F(AudioMixerWorldTest, PauseMuteGlobalPauseAndVolumes) {
  source_.SetClip(Constant(1000, 0.5f));
  source_.SetLoop(true);
  source_.SetVolume(0.5f);
  source_.Play();
  // Sample 0.5 times source volume 0.5; the listener volume below halves it again to 0.125.
  EXPECT_NEAR(Run(1).back(), 0.25f, 1e-6f);

  AudioListener::SetVolume(0.5f);
  EXPECT_NEAR(Run(1).back(), 0.125f, 1e-6f);
  AudioListener::SetVolume(1.0f);

  // Paused: silent, and the position holds; resuming continues from it.
  const float before = source_.GetTime();
  source_.Pause();
  EXPECT_EQ(SoundingFrames(Run(3), 1), 0);
  // Exact, since a paused source returns from Advance before its position is touched.
  EXPECT_EQ(source_.GetTime(), before);
  source_.UnPause();
  EXPECT_NEAR(Run(1).back(), 0.25f, 1e-6f);

  // Muted: silent while the position moves on.
  const float unmuted = source_.GetTime();
  source_.SetMute(true);
  EXPECT_EQ(SoundingFrames(Run(2), 1), 0);
  // Mute keeps the voice out of the mix but does not stop Advance: two steps of 20 ms make 0.04 s.
  EXPECT_NEAR(source_.GetTime(), unmuted + 0.04f, 1e-5f);
  source_.SetMute(false);

  // The global pause silences sources unless they ignore it.
  AudioListener::SetPause(true);
  EXPECT_EQ(SoundingFrames(Run(2), 1), 0);
  // IsPlaying looks at the source's own pause, not at the global one.
  EXPECT_TRUE(source_.IsPlaying());
  source_.SetIgnoreListenerPause(true);
  EXPECT_NEAR(Run(1).back(), 0.25f, 1e-6f);
  AudioListener::SetPause(false);
}

TEST_F(AudioMixerWorldTest, OneShotSoundsOverTheClipAndEnds) {
  source_.SetClip(Constant(1000, 0.25f));
  source_.SetLoop(true);
  source_.Play();
  // The scale makes it 0.5 * 0.5 = 0.25 on top of the clip's 0.25, so frames 0 to 29 read 0.5 and
  // the clip is alone from frame 30.
  source_.PlayOneShot(Constant(30, 0.5f), 0.5f);  // 30 ms: ends inside the second frame
  const std::vector<float> stream = Run(3);
  EXPECT_NEAR(stream[0], 0.5f, 1e-6f);
  EXPECT_NEAR(stream[29], 0.5f, 1e-6f);
  EXPECT_NEAR(stream[30], 0.25f, 1e-6f);
  EXPECT_NEAR(stream[59], 0.25f, 1e-6f);
  source_.Stop();
  // Stop drops the looping clip along with any one-shots.
  EXPECT_EQ(SoundingFrames(Run(1), 1), 0);
}

TEST_F(AudioMixerWorldTest, ListenerPlacesSpatialSources) {
  source_.SetClip(Constant(1000, 0.5f));
  source_.SetLoop(true);
  source_.SetSpatialBlend(1.0f);
  source_.Play();
  object_.GetTransform().SetPosition({4, 0, 0});  // 4 m to the right of the origin
  // No listener: heard unplaced.
  std::vector<float> out;
  // Mixes one frame of the voices as they stand. The world is not stepped, so differences between
  // calls come from placement alone.
  const auto stereo = [&] {
    out.assign(2, 0.0f);
    std::vector<AudioVoice> voices;
    world_.Service<AudioSystem>().CollectVoices(voices);
    AudioMixer::Mix(voices, kRate, out);
  };
  stereo();
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);
  SceneObject& ears = SceneObject::Create("Ears");
  auto& listener = ears.AddComponent<AudioListener>();
  stereo();
  EXPECT_FLOAT_EQ(out[0], 0.0f);         // fully right
  EXPECT_FLOAT_EQ(out[1], 0.5f / 4.0f);  // 1 / distance beyond 1 m
  // Blend 0 switches off both distance and pan, though the listener is still there.
  source_.SetSpatialBlend(0.0f);
  stereo();
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  source_.SetSpatialBlend(1.0f);
  // Disabling unregisters the listener, so the source is unplaced again as if there were none.
  listener.SetEnabled(false);
  stereo();
  EXPECT_FLOAT_EQ(out[0], 0.5f);
}

TEST_F(AudioMixerWorldTest, LongFrameKeepsOnlyItsLatestPart) {
  source_.SetClip(Ramp(1000, kRate, 0.0005f));
  source_.Play();
  const auto span = mixer_.MixAhead(world_.Service<AudioSystem>(), 0.5, 100);  // 500 frames owed
  ASSERT_EQ(span.size(), 200u);
  // 0.5 s owes 500 frames and 100 are kept, so the mix starts at clip frame 400, whose ramp value
  // is 401 times the scale.
  EXPECT_NEAR(span[0], 0.0005f * 401, 1e-6f);
  EXPECT_EQ(mixer_.SkippedFrames(), 400);
}

}  // namespace
}  // namespace engine
