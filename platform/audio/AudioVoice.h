#pragma once

namespace engine {

class AudioClip;

/// One sound as the mixer hears it at the start of a mixed span: a source's clip or one of
/// its one-shots. The clip is borrowed from the source for the duration of one mix call.
struct AudioVoice {
  const AudioClip* clip = nullptr;
  /// Position in the clip at the start of the span, seconds.
  double position_s = 0;
  /// Silence before the voice starts (a delayed play), seconds of real time.
  double delay_s = 0;
  /// Playback rate; negative plays backwards, 0 holds the position.
  float pitch = 1.0f;
  /// Linear gain with every volume already applied (source, one-shot scale, listener).
  float gain = 1.0f;
  /// -1 full left .. 0 centre .. 1 full right.
  float pan = 0.0f;
  /// Wraps at the clip's end (or start, playing backwards) instead of ending there.
  bool loop = false;
};

}  // namespace engine
