/*
 * Keeps a playback clock and asks a VideoDecoder for the picture due at that time. Decoded bytes
 * land in picture_, and Present copies them to texture_ only after the decoder reports a new
 * frame, so the previous picture stays up otherwise. Update moves the clock while playing_ is set;
 * Seek sets it directly, and Play and Stop rewind through Seek.
 */
#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/video/VideoDecoder.h"

namespace engine {

VideoPlayer::VideoPlayer() = default;

VideoPlayer::VideoPlayer(const VideoPlayer& other) : Behaviour(other), rate_(other.rate_) {}

VideoPlayer::~VideoPlayer() = default;

bool VideoPlayer::Open(const std::string& path) {
  Close();
  std::string error;
  std::unique_ptr<VideoDecoder> decoder = VideoDecoder::Open(path, error);
  if (!decoder) {
    Log::Warning("VideoPlayer: cannot play '" + path + "': " + error);
    return false;
  }
  const VideoDecoder::Info& info = decoder->GetInfo();
  decoder_ = std::move(decoder);
  path_ = path;
  // Each Open makes a new texture, so a holder of an earlier Texture() pointer must fetch it
  // again.
  texture_ = std::make_shared<Texture2D>(info.width, info.height);
  // One buffer for the whole media: decoding a frame allocates nothing of ours.
  picture_.assign(static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height) * 4, 0);
  time_ = 0.0;
  // When the first frame is stamped later than 0, AdvanceTo returns false and keeps that frame
  // pending until Update reaches its time.
  if (decoder_->AdvanceTo(0.0, picture_)) Present();
  return true;
}

void VideoPlayer::Close() {
  decoder_.reset();
  texture_.reset();
  picture_.clear();
  picture_.shrink_to_fit();
  path_.clear();
  time_ = 0.0;
  playing_ = false;
  paused_ = false;
}

void VideoPlayer::Play() {
  if (!decoder_) return;
  const double duration = Duration();
  if (duration >= 0.0 && time_ >= duration) Seek(0.0);
  playing_ = true;
  paused_ = false;
}

void VideoPlayer::Pause() {
  if (!decoder_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  playing_ = false;
  paused_ = false;
  if (decoder_ && time_ != 0.0) Seek(0.0);
}

void VideoPlayer::Seek(double seconds) {
  if (!decoder_ || !std::isfinite(seconds)) return;
  const double duration = Duration();
  // With a 2 s file, 50 becomes 2 and -3 becomes 0; with an unknown length only the lower bound
  // applies.
  time_ = std::max(0.0, duration >= 0.0 ? std::min(seconds, duration) : seconds);
  if (decoder_->SeekTo(time_, picture_)) Present();
}

double VideoPlayer::Duration() const {
  return decoder_ ? decoder_->GetInfo().duration_s : -1.0;
}

std::vector<TimeRange> VideoPlayer::SeekableRanges() const {
  const double duration = Duration();
  if (duration < 0.0) return {};
  return {TimeRange{0.0, duration}};
}

void VideoPlayer::SetPlaybackRate(float rate) {
  if (!std::isfinite(rate)) return;
  rate_ = std::clamp(rate, kMinRate, kMaxRate);
}

void VideoPlayer::Update() {
  if (!playing_ || !decoder_) return;
  // The world's double-precision delta: float deltas would drift off the frame times.
  time_ += Owner().GetWorld().Times().UnscaledDeltaTime() * rate_;
  const double duration = Duration();
  if (duration >= 0.0 && time_ >= duration) {
    // Pinning the clock before decoding lets this last update still fetch the frame due at the
    // end, and makes the next Play see time_ >= duration and rewind.
    time_ = duration;
    playing_ = false;
  }
  if (decoder_->AdvanceTo(time_, picture_)) Present();
  // A file without a stated length ends when its last frame is out.
  if (duration < 0.0 && decoder_->AtEnd()) playing_ = false;
}

void VideoPlayer::OnDestroy() {
  Close();
}

void VideoPlayer::Present() {
  if (texture_) static_cast<void>(texture_->SetPixels(picture_));
}

}  // namespace engine
