#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Decoded sound: interleaved float samples in [-1, 1] at a fixed frequency. Shared by the
/// sources that play it (hold it as std::shared_ptr<AudioClip>); immutable apart from its name.
class AudioClip {
 public:
  /// Decodes a file in any format libsndfile reads (WAV, OGG Vorbis, FLAC, AIFF, ...); null,
  /// with a log line, when it is unreadable or over the limits. The name defaults to the
  /// file name without extension.
  [[nodiscard]] static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path,
                                                           std::string name = {});
  /// Decodes a whole file held in memory (e.g. a downloaded body); null when unreadable or
  /// over the limits, with the reason in *reason when given, else a log line.
  [[nodiscard]] static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes,
                                                         std::string name = {},
                                                         std::string* reason = nullptr);
  /// A clip from samples already decoded (interleaved, frames x channels). Null when the
  /// shape is invalid (no channels, zero frequency, a sample count not a multiple of channels).
  [[nodiscard]] static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                                         std::vector<float> samples);

  [[nodiscard]] const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// Duration in seconds.
  [[nodiscard]] float Length() const { return static_cast<float>(LengthSeconds()); }
  /// Duration in seconds, unrounded.
  [[nodiscard]] double LengthSeconds() const;
  [[nodiscard]] int Channels() const { return channels_; }
  /// Sample frames per second.
  [[nodiscard]] int Frequency() const { return frequency_; }
  /// Number of sample frames (samples per channel).
  [[nodiscard]] std::int64_t Samples() const;
  /// Interleaved samples, Samples() x Channels() values.
  [[nodiscard]] std::span<const float> Data() const { return data_; }

  /// Longest clip accepted by the decoders, from the setting "audio.max_clip_seconds"
  /// (default 900).
  [[nodiscard]] static double MaxClipSeconds();

 private:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> data);

  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<float> data_;
};

}  // namespace engine
