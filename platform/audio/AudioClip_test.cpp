/*
 * Writes sine waves with libsndfile into a temporary folder, reads them back from disk, from
 * memory or on first use, and compares the clips with what was written. Bad input is judged twice:
 * by the result, and by the lines a log capture collects. The fixture owns the folder and the clip
 * length setting, and clears both after a test. The shape checks on Create need no files, so they
 * run without it.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Writes a sine of `frames` frames with libsndfile; false when this build cannot write `format`.
bool WriteSine(const fs::path& path, int format, int channels, int rate, sf_count_t frames) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  // The check looks at channels, rate and format together, so all three are filled in first.
  if (!sf_format_check(&info)) return false;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  std::vector<float> samples(static_cast<std::size_t>(frames * channels));
  for (sf_count_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      // Samples are interleaved: channel c of frame i sits at i * channels + c. Adding c shifts
      // the phase, so the channels differ from each other.
      samples[static_cast<std::size_t>(i * channels + c)] =
          0.5f * std::sin(0.05f * static_cast<float>(i) + c);
    }
  }
  sf_writef_float(file, samples.data(), frames);
  // Closing completes the header and the encoded data; a read before this could see a partial
  // file.
  sf_close(file);
  return true;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs that overlap in time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("df-audio-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Done here and not in the test body, so the limit is lifted even when an ASSERT leaves the
    // test early.
    Settings::Unset("audio.max_clip_seconds");
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(AudioClipTest, DecodesFilesAndBytesOfTheUsualFormats) {
  struct Case {
    const char* file;
    int format;
    int channels;
  };
  const std::vector<Case> cases = {
      {"voice.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1},
      {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2},
      {"music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},
      {"effect.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path path = folder_ / c.file;
    // A format that cannot be written fails the test, but the loop goes on to check the others.
    if (!WriteSine(path, c.format, c.channels, 8000, 4000)) {
      ADD_FAILURE() << "this libsndfile cannot write " << c.file;
      continue;
    }
    const auto from_file = AudioClip::LoadFile(path);
    const auto from_bytes = AudioClip::Decode(ReadBytes(path), "downloaded");
    for (const auto& clip : {from_file, from_bytes}) {
      // ASSERT leaves the whole test on null, so the name checks after this loop can dereference
      // both clips.
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->Channels(), c.channels);
      EXPECT_EQ(clip->Frequency(), 8000);
      EXPECT_EQ(clip->Samples(), 4000);
      EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
      EXPECT_EQ(clip->Data().size(), static_cast<std::size_t>(4000 * c.channels));
      // Index 10 * channels is the first channel of frame 10, written as 0.5 * sin(0.05 * 10). The
      // tolerance leaves room for lossy Vorbis and 16-bit rounding.
      EXPECT_NEAR(clip->Data()[static_cast<std::size_t>(10 * c.channels)], 0.5f * std::sin(0.5f), 0.02f);
    }
    EXPECT_EQ(from_file->Name(), path.stem().string());
    EXPECT_EQ(from_bytes->Name(), "downloaded");
  }
}

TEST_F(AudioClipTest, BadInputGivesNullWithALogLine) {
  WriteSine(folder_ / "long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 8000);
  std::vector<std::uint8_t> truncated = ReadBytes(folder_ / "long.wav");
  truncated.resize(44 + 2000);  // header claims 8000 frames, 1000 are present

  LogCapture capture;
  const std::string garbage = "RIFF....WAVEjunk that is not audio";
  EXPECT_EQ(AudioClip::Decode({reinterpret_cast<const std::uint8_t*>(garbage.data()), garbage.size()}),
            nullptr);
  EXPECT_EQ(AudioClip::Decode({}), nullptr);
  EXPECT_EQ(AudioClip::LoadFile(folder_ / "missing.wav"), nullptr);
  // A lower bound, because one failure may log more than one line.
  EXPECT_GE(capture.Lines().size(), 3u);

  // The stream, not the header, decides the length.
  const auto partial = AudioClip::Decode(truncated);
  ASSERT_NE(partial, nullptr);
  EXPECT_EQ(partial->Samples(), 1000);

  Settings::Set("audio.max_clip_seconds", "0.5");
  // The file holds 8000 frames at 8000 Hz, so 1 s against a limit of 0.5 s.
  EXPECT_EQ(AudioClip::LoadFile(folder_ / "long.wav"), nullptr);
  EXPECT_TRUE(capture.Contains("audio.max_clip_seconds"));
}

// A clip read when first used: nothing is read before, the sound is whole afterwards, and a
// file that went bad meanwhile gives a silent clip with a log line.
TEST_F(AudioClipTest, ClipsReadWhenFirstUsed) {
  ASSERT_TRUE(WriteSine(folder_ / "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 16000, 8000));
  const auto eager = AudioClip::LoadFile(folder_ / "tone.wav");
  const auto deferred = AudioClip::LoadFileWhenUsed(folder_ / "tone.wav");
  ASSERT_NE(eager, nullptr);
  EXPECT_EQ(deferred->Name(), "tone");
  // Must come before the length check, since asking for the length is what reads the file.
  EXPECT_FALSE(deferred->IsLoaded());
  EXPECT_DOUBLE_EQ(deferred->LengthSeconds(), 0.5);
  EXPECT_TRUE(deferred->IsLoaded());
  EXPECT_EQ(deferred->Frequency(), 16000);
  // The four-iterator form also compares the sizes, so a shorter clip fails instead of being read
  // past its end.
  EXPECT_TRUE(std::equal(eager->Data().begin(), eager->Data().end(), deferred->Data().begin(),
                         deferred->Data().end()));

  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // clip is used.
  std::ofstream(folder_ / "bad.wav", std::ios::binary) << "RIFF not a sound";
  LogCapture log;
  const auto bad = AudioClip::LoadFileWhenUsed(folder_ / "bad.wav");
  EXPECT_EQ(log.Count("bad.wav"), 0);
  EXPECT_EQ(bad->Samples(), 0);
  EXPECT_TRUE(bad->Data().empty());
  EXPECT_TRUE(bad->IsLoaded());
  // Still one line after several uses: the failed read is not repeated.
  EXPECT_EQ(log.Count("bad.wav"), 1);
}

TEST(AudioClipCreate, RejectsShapesThatDoNotFit) {
  EXPECT_NE(AudioClip::Create("ok", 2, 100, std::vector<float>(20)), nullptr);
  // 21 samples do not divide into two channels; the 20 above make 10 whole frames.
  EXPECT_EQ(AudioClip::Create("odd", 2, 100, std::vector<float>(21)), nullptr);
  EXPECT_EQ(AudioClip::Create("none", 0, 100, {}), nullptr);
  EXPECT_EQ(AudioClip::Create("rate", 1, 0, {}), nullptr);
}

}  // namespace
}  // namespace engine
