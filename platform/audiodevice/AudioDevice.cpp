/*
 * Opens an SDL output in queue mode and, once a frame, tops up its queue with sound mixed from the
 * world's AudioSystem. Open gives back null after undoing its SDL setup when no device can be had;
 * otherwise the constructor hooks Feed in ahead of the system's own advance. The queue's depth
 * bounds how much each Feed may add.
 */
#include "platform/audiodevice/AudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 2;
// One stereo frame is 2 x 4 = 8 bytes; SDL counts its queue in bytes, the mixer in frames.
constexpr std::int64_t kFrameBytes = kChannels * sizeof(float);

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(World& world, const AudioDeviceSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound: SDL audio cannot start (") + SDL_GetError() +
                 "); playing silently. Check SDL_AUDIODRIVER and the sound server");
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = std::clamp(settings.rate_hz, 8000, 192000);
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  // Clamped before the cast, so the value fits SDL's 16-bit field.
  want.samples = static_cast<Uint16>(std::clamp(settings.buffer_frames, 64, 8192));
  want.callback = nullptr;  // queue mode: the main thread pushes, SDL's thread drains
  SDL_AudioSpec have{};
  // Only the rate may differ; SDL converts any other format the hardware wants.
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    Log::Warning(std::string("No sound: no audio output device (") + SDL_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // SDL_WasInit(0) is the mask of running subsystems; only when it is zero may SDL be shut down
    // whole.
    if (SDL_WasInit(0) == 0) SDL_Quit();
    return nullptr;
  }
  Log::Info(std::string("Sound on ") + SDL_GetCurrentAudioDriver() + " at " + std::to_string(have.freq) +
            " Hz");
  std::unique_ptr<AudioDevice> result(
      new AudioDevice(world, device, have.freq, std::max(0.0, settings.max_queued_s)));
  // SDL opens a device paused; without this the queue would fill and never drain.
  SDL_PauseAudioDevice(device, 0);
  return result;
}

// rate_hz is the rate the device really got: 0.1 s at 48000 Hz allows 4800 queued frames.
AudioDevice::AudioDevice(World& world, std::uint32_t device, int rate_hz, double max_queued_s)
    : world_(world),
      device_(device),
      mixer_(rate_hz),
      max_queued_frames_(static_cast<std::int64_t>(std::ceil(max_queued_s * rate_hz))) {
  (void)world_.Service<AudioSystem>();  // its advance hook must exist for ours to precede it
  hook_ = world_.AddHook(
      Stage::EarlyUpdate, [this] { Feed(world_.Times().UnscaledDeltaTime()); }, kMixHookOrder);
}

AudioDevice::~AudioDevice() {
  // Goes first, so that no Feed can reach a closed device.
  world_.RemoveHook(hook_);
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The last SDL user frees SDL's own state.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

void AudioDevice::Feed(double seconds) {
  const AudioSystem* system = world_.FindService<AudioSystem>();
  if (system == nullptr) return;
  const std::int64_t queued = SDL_GetQueuedAudioSize(device_) / kFrameBytes;
  // With 4800 frames allowed and 4000 queued, 800 fit. At 0 the mixer is still called, since it
  // keeps the count of skipped frames.
  const std::int64_t room = std::max<std::int64_t>(0, max_queued_frames_ - queued);
  const std::span<const float> mixed = mixer_.MixAhead(*system, seconds, room);
  const auto frames = static_cast<std::int64_t>(mixed.size() / kChannels);
  if (frames == 0) return;
  // SDL copies the samples, so the mixed span need not outlive this call.
  if (SDL_QueueAudio(device_, mixed.data(), static_cast<Uint32>(frames * kFrameBytes)) != 0) {
    Log::Warning(std::string("Sound: cannot queue audio (") + SDL_GetError() + ")");
    return;
  }
  frames_queued_ += frames;
}

}  // namespace engine
