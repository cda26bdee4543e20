#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Decoded sound: interleaved float samples in [-1, 1] at a fixed frequency. Shared by the
/// sources that play it (hold it as std::shared_ptr<AudioClip>); immutable apart from its name,
/// except that a clip made by LoadFileWhenUsed reads its file when its sound is first asked for.
class AudioClip {
 public:
  /// Decodes a file in any format libsndfile reads (WAV, OGG Vorbis, FLAC, AIFF, ...); null,
  /// with a log line, when it is unreadable or over the limits. The name defaults to the
  /// file name without extension.
  [[nodiscard]] static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path,
                                                           std::string name = {});
  /// A clip whose file is read and decoded when its sound is first asked for (length, layout
  /// or samples), so that a table of many clips costs nothing until one plays. A file that
  /// cannot be decoded by then gives a silent clip of no length, with a log line.
  [[nodiscard]] static std::shared_ptr<AudioClip> LoadFileWhenUsed(std::filesystem::path path,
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
  [[nodiscard]] int Channels() const {
    Settle();
    return channels_;
  }
  /// Sample frames per second.
  [[nodiscard]] int Frequency() const {
    Settle();
    return frequency_;
  }
  /// Number of sample frames (samples per channel).
  [[nodiscard]] std::int64_t Samples() const;
  /// Interleaved samples, Samples() x Channels() values.
  [[nodiscard]] std::span<const float> Data() const {
    Settle();
    return data_;
  }
  /// False while a clip of LoadFileWhenUsed has not read its file yet.
  [[nodiscard]] bool IsLoaded() const { return pending_.empty(); }

  /// Longest clip accepted by the decoders, from the setting "audio.max_clip_seconds"
  /// (default 900).
  [[nodiscard]] static double MaxClipSeconds();

 private:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> data);
  /// Reads the pending file, once.
  void Settle() const {
    if (!pending_.empty()) Decode();
  }
  void Decode() const;

  std::string name_;
  // Written once by Settle on a clip made by LoadFileWhenUsed (main thread, as all users).
  mutable int channels_ = 1;
  mutable int frequency_ = 44100;
  mutable std::vector<float> data_;
  mutable std::filesystem::path pending_;
};

}  // namespace engine
