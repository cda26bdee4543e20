#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"

namespace engine {
namespace {

// Adds one voice. Positions are computed from the span's start for every frame rather than
// accumulated, so a long loop does not drift away from the clock's own position.
void AddVoice(const AudioVoice& voice, int rate_hz, std::span<float> out, std::int64_t offset_frames) {
  const AudioClip& clip = *voice.clip;
  const std::int64_t clip_frames = clip.Samples();
  if (clip_frames == 0 || voice.gain <= 0) return;
  const auto length = static_cast<double>(clip_frames);
  const int channels = clip.Channels();
  const std::span<const float> data = clip.Data();
  const double step = static_cast<double>(voice.pitch) * clip.Frequency() / rate_hz;
  const double start = voice.position_s * clip.Frequency();
  const double delay_frames = voice.delay_s * rate_hz;
  const float left_gain = voice.gain * std::min(1.0f, 1.0f - voice.pan);
  const float right_gain = voice.gain * std::min(1.0f, 1.0f + voice.pan);
  const std::size_t frames = out.size() / 2;

  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(offset_frames) + static_cast<double>(i) - delay_frames;
    if (t < 0) continue;
    double p = start + t * step;
    if (voice.loop) {
      if (p < 0 || p >= length) {
        p = std::fmod(p, length);
        if (p < 0) p += length;
        if (p >= length) p = 0;  // fmod of a value just below a multiple can round up
      }
    } else if (p < 0 || p > length || (p == length && step >= 0)) {
      break;  // the position only moves one way: once past an end, the voice is over
    }
    auto i0 = static_cast<std::int64_t>(p);
    const auto frac = static_cast<float>(p - static_cast<double>(i0));
    i0 = std::min(i0, clip_frames - 1);  // playing backwards may start exactly at the end
    std::int64_t i1 = i0 + 1;
    if (i1 >= clip_frames) i1 = voice.loop ? 0 : clip_frames - 1;
    const auto a = static_cast<std::size_t>(i0 * channels);
    const auto b = static_cast<std::size_t>(i1 * channels);
    const float l = data[a] + (data[b] - data[a]) * frac;
    float r = l;
    if (channels > 1) r = data[a + 1] + (data[b + 1] - data[a + 1]) * frac;
    out[2 * i] += l * left_gain;
    out[2 * i + 1] += r * right_gain;
  }
}

}  // namespace

AudioMixer::AudioMixer(int rate_hz) : rate_(std::max(1, rate_hz)) {}

void AudioMixer::Mix(std::span<const AudioVoice> voices, int rate_hz, std::span<float> out,
                     std::int64_t offset_frames) {
  std::fill(out.begin(), out.end(), 0.0f);
  if (rate_hz < 1) return;
  for (const AudioVoice& voice : voices) {
    if (voice.clip != nullptr) AddVoice(voice, rate_hz, out, offset_frames);
  }
  for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

std::span<const float> AudioMixer::MixAhead(const AudioSystem& system, double seconds,
                                            std::int64_t max_frames) {
  if (!(seconds > 0)) return {};
  owed_frames_ += seconds * rate_;
  const auto frames = static_cast<std::int64_t>(std::floor(owed_frames_));
  owed_frames_ -= static_cast<double>(frames);
  const std::int64_t kept = std::clamp<std::int64_t>(max_frames, 0, frames);
  skipped_frames_ += frames - kept;
  voices_.clear();
  system.CollectVoices(voices_);
  buffer_.resize(static_cast<std::size_t>(kept * 2));
  Mix(voices_, rate_, buffer_, frames - kept);
  return buffer_;
}

}  // namespace engine
