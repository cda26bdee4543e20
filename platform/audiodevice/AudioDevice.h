#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/core/World.h"

namespace engine {

/// How the sound device opens.
struct AudioDeviceSettings {
  /// Asked-for output rate; the device may choose another (Rate() tells).
  int rate_hz = 48000;
  /// Device buffer in sample frames: smaller is more responsive, larger safer.
  int buffer_frames = 1024;
  /// Most sound kept queued ahead of the device, seconds. A frame that would queue more
  /// keeps only its latest part, so sound never lags the picture by more than this.
  double max_queued_s = 0.1;
};

/// Plays a World's sources on the default SDL2 sound device. Each frame, at the start of
/// the early-update stage and before the AudioSystem advances, the main thread mixes the
/// span that advance will play and queues it on the device (SDL_QueueAudio). The device
/// thread thus only ever reads SDL's own queue, never a source or a clip, and positions
/// heard are the positions GetTime() reports, a queue's depth later.
/// Destroy it before its World.
class AudioDevice {
 public:
  /// Early-update order of the mixing hook: before the AudioSystem's advance (order 0).
  static constexpr int kMixHookOrder = -10;

  /// Opens the default output device and starts feeding it from `world`. Null, with a log
  /// line saying why, when there is no device or SDL audio cannot start; the world then
  /// plays on without sound as it does headless.
  [[nodiscard]] static std::unique_ptr<AudioDevice> Open(World& world,
                                                         const AudioDeviceSettings& settings = {});

  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  /// Stops feeding, closes the device and releases SDL audio.
  ~AudioDevice();

  /// Output sample frames per second the device runs at.
  [[nodiscard]] int Rate() const { return mixer_.Rate(); }
  /// Sample frames handed to the device so far (silence included).
  [[nodiscard]] std::int64_t FramesQueued() const { return frames_queued_; }
  /// Sample frames left out because the queue was full.
  [[nodiscard]] std::int64_t FramesDropped() const { return mixer_.SkippedFrames(); }

  /// Mixes and queues the next `seconds` of sound (the hook does this every frame).
  void Feed(double seconds);

 private:
  AudioDevice(World& world, std::uint32_t device, int rate_hz, double max_queued_s);

  World& world_;
  std::uint32_t device_;
  AudioMixer mixer_;
  std::int64_t max_queued_frames_;
  HookId hook_;
  std::int64_t frames_queued_ = 0;
};

}  // namespace engine
