#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Texture2D.h"
#include "platform/video/TimeRange.h"

namespace engine {

class VideoDecoder;

/// Plays the video of a local file into a texture. Open loads the file paused at its first
/// frame; while playing, each frame update moves the position on by the frame's unscaled
/// time times the playback rate (media keeps going while the game is paused) and decodes
/// the frame due there into Texture(). Playback stops by itself at the end. Headless runs
/// decode and keep time the same way; only drawing the texture needs a back end.
/// A file that is not a playable video is refused with a log line. Main thread only.
class VideoPlayer final : public Behaviour {
 public:
  static constexpr float kMinRate = 0.1f;
  static constexpr float kMaxRate = 8.0f;

  VideoPlayer();
  /// Copies the playback rate; the copy has no media open.
  VideoPlayer(const VideoPlayer& other);
  ~VideoPlayer() override;

  /// The control can take commands (the component is set up). Media need not be open.
  [[nodiscard]] bool IsReady() const { return ready_ && IsAlive(); }

  /// Opens a local file without starting it; any open media is closed first. False (logged,
  /// nothing open) when the file cannot be played.
  [[nodiscard]] bool Open(const std::string& path);
  /// Closes the media; the texture is dropped.
  void Close();
  [[nodiscard]] bool IsOpen() const { return decoder_ != nullptr; }
  /// The open file's path; empty when nothing is open.
  [[nodiscard]] const std::string& Path() const { return path_; }

  /// Starts or resumes; from the start again when playback had reached the end.
  void Play();
  void Pause();
  /// Stops and goes back to the start.
  void Stop();
  [[nodiscard]] bool IsPlaying() const { return playing_; }
  /// Paused by Pause() (not stopped, not ended).
  [[nodiscard]] bool IsPaused() const { return paused_; }

  /// Jumps to seconds, clamped to the media's range; the frame there is shown at once.
  void Seek(double seconds);
  /// Position, seconds.
  [[nodiscard]] double Time() const { return time_; }
  /// Length, seconds; negative when unknown or nothing is open.
  [[nodiscard]] double Duration() const;
  /// The ranges that can be sought to: the whole media for a file of known length; empty
  /// when nothing is open or the length is unknown.
  [[nodiscard]] std::vector<TimeRange> SeekableRanges() const;

  /// Playback speed factor (1 normal), clamped to [kMinRate, kMaxRate].
  void SetPlaybackRate(float rate);
  [[nodiscard]] float PlaybackRate() const { return rate_; }

  /// The current picture; null when nothing is open.
  [[nodiscard]] const std::shared_ptr<Texture2D>& Texture() const { return texture_; }

 protected:
  void Awake() override { ready_ = true; }
  void Update() override;
  void OnDestroy() override;

 private:
  /// Writes the decoded picture into the texture.
  void Present();

  std::unique_ptr<VideoDecoder> decoder_;
  std::shared_ptr<Texture2D> texture_;
  std::vector<std::uint8_t> picture_;
  std::string path_;
  double time_ = 0.0;
  float rate_ = 1.0f;
  bool ready_ = false;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace engine
