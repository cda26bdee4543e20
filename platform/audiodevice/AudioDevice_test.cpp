#include "platform/audiodevice/AudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// Chooses SDL's audio driver for one test and restores the environment after it.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
    ::setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (previous_.empty()) {
      ::unsetenv("SDL_AUDIODRIVER");
    } else {
      ::setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    }
  }
  AudioDriver(const AudioDriver&) = delete;
  AudioDriver& operator=(const AudioDriver&) = delete;

 private:
  std::string previous_;
};

class AudioDeviceTest : public ::testing::Test {
 protected:
  AudioDeviceTest() : source_(SceneObject::Create("Speaker").AddComponent<AudioSource>()) {
    source_.SetPlayOnAwake(false);
    source_.SetClip(AudioClip::Create("tone", 1, 8000, std::vector<float>(8000, 0.25f)));  // 1 s
  }

  World world_;
  AudioSource& source_;
};

TEST_F(AudioDeviceTest, FeedsTheDeviceEachFrameWithinTheQueueLimit) {
  AudioDriver driver("dummy");  // SDL's silent device: consumes in real time, plays nothing
  const std::unique_ptr<AudioDevice> device =
      AudioDevice::Open(world_, {.rate_hz = 48000, .max_queued_s = 0.1});
  ASSERT_NE(device, nullptr);
  ASSERT_GT(device->Rate(), 0);
  source_.Play();
  world_.Step(3);
  const std::int64_t per_frame = device->Rate() / 50;  // 20 ms frames
  EXPECT_EQ(device->FramesQueued(), 3 * per_frame);
  EXPECT_EQ(device->FramesDropped(), 0);
  // Faster than real time, the queue fills: the rest is dropped, never queued late.
  world_.Step(197);
  EXPECT_EQ(device->FramesQueued() + device->FramesDropped(), 200 * per_frame);
  EXPECT_GT(device->FramesDropped(), 0);
  // The clock, not the device, moves the sources: the one-second clip ended, as headless.
  EXPECT_FALSE(source_.IsPlaying());
}

TEST_F(AudioDeviceTest, NoDeviceLogsAndPlaysOnHeadless) {
  AudioDriver driver("no-such-driver");
  LogCapture log;
  EXPECT_EQ(AudioDevice::Open(world_), nullptr);
  EXPECT_TRUE(log.Contains("No sound"));
  source_.Play();
  world_.Step(10);
  EXPECT_NEAR(source_.GetTime(), 0.2f, 1e-5f);
}

}  // namespace
}  // namespace engine
