#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

/// Decodes the video stream of one local media file, frame by frame in presentation order,
/// into RGBA pictures (bottom row first, as Texture2D stores them). Untrusted input: a file
/// that is not a readable video, has no decodable video stream or oversized frames is
/// refused at Open; damaged packets later on are skipped. Only local files are opened (no
/// network or other protocols). Runs on the calling thread. Not copyable.
class VideoDecoder {
 public:
  /// Largest source width or height accepted, pixels.
  static constexpr int kMaxSourceDimension = 8192;
  /// Decoded pictures are scaled down (aspect kept) to fit this box.
  static constexpr int kMaxOutputWidth = 1920;
  static constexpr int kMaxOutputHeight = 1080;

  struct Info {
    /// Seconds; negative when the file does not say.
    double duration_s = -1.0;
    /// Size of the RGBA pictures written, pixels.
    int width = 0;
    int height = 0;
  };

  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  /// Opens path; null with `error` set (a sentence naming the cause) when it cannot be played.
  [[nodiscard]] static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string& error);

  [[nodiscard]] const Info& GetInfo() const { return info_; }

  /// Decodes forward to the last frame shown at or before time_s and writes it into rgba
  /// (width * height * 4 bytes). False when no newer frame is due (or the stream ended).
  [[nodiscard]] bool AdvanceTo(double time_s, std::span<std::uint8_t> rgba);
  /// Jumps to time_s (clamped to the start) and writes the frame shown there. False when
  /// the jump failed or nothing decodes there.
  [[nodiscard]] bool SeekTo(double time_s, std::span<std::uint8_t> rgba);
  /// True once every frame has been decoded.
  [[nodiscard]] bool AtEnd() const;

 private:
  struct Impl;
  explicit VideoDecoder(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
  Info info_;
};

}  // namespace engine
