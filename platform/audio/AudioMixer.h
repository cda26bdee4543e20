#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/AudioVoice.h"

namespace engine {

class AudioSystem;

/// Turns the playing sources into interleaved float stereo at an output rate. Pure on
/// buffers: mixing reads voices and never moves a source; the AudioSystem's advance does
/// that, so what is heard and what GetTime() reports follow one timeline.
class AudioMixer {
 public:
  /// Output sample frames per second; values below 1 read as 1.
  explicit AudioMixer(int rate_hz);

  [[nodiscard]] int Rate() const { return rate_; }
  /// Frames MixAhead left out so far because a span exceeded its limit.
  [[nodiscard]] std::int64_t SkippedFrames() const { return skipped_frames_; }

  /// Overwrites `out` (interleaved left/right, out.size() / 2 frames) with the sum of the
  /// voices, clamped to [-1, 1]. Output frame i sounds each voice at `offset_frames` + i
  /// frames after its position: resampled linearly by pitch and the clip's own rate, silent
  /// during its delay, wrapping at the clip's end when looping and ending there otherwise.
  /// A mono clip sounds on both sides; of a clip with more channels, the first two are used.
  static void Mix(std::span<const AudioVoice> voices, int rate_hz, std::span<float> out,
                  std::int64_t offset_frames = 0);

  /// The sound of the system's next advance by `seconds`: call it just before that advance.
  /// Fractions of a frame carry over to the next call, so frames track the clock without
  /// drift. When the span exceeds `max_frames`, only its last `max_frames` are mixed (a
  /// stalled frame must not queue seconds of late sound). The view lives until the next call.
  [[nodiscard]] std::span<const float> MixAhead(const AudioSystem& system, double seconds,
                                                std::int64_t max_frames);

 private:
  int rate_;
  double owed_frames_ = 0;
  std::int64_t skipped_frames_ = 0;
  std::vector<AudioVoice> voices_;
  std::vector<float> buffer_;
};

}  // namespace engine
