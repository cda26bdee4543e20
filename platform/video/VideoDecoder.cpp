#include "platform/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/base/Log.h"

namespace engine {
namespace {

/// Frames decoded per AdvanceTo at most: a long stall skips ahead over later frames rather
/// than freezing the frame loop on one call.
constexpr int kMaxFramesPerAdvance = 64;
/// Frames decoded forward from a key frame when seeking, at most.
constexpr int kMaxFramesPerSeek = 2048;
/// Packets read while looking for one frame, at most (damaged or odd streams).
constexpr int kMaxPacketsPerFrame = 4096;
/// A frame counts as due this much before its exact time (rounding of time bases).
constexpr double kDueTolerance = 1e-4;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}

// The libraries' own messages go to the engine log at debug level; a damaged file already
// gets one clear line from the player.
void ForwardLibraryLog(void* context, int level, const char* format, va_list args) {
  if (level > AV_LOG_WARNING) return;
  char line[512] = {};
  int print_prefix = 1;
  va_list copy;
  va_copy(copy, args);
  av_log_format_line2(context, level, format, copy, line, sizeof(line), &print_prefix);
  va_end(copy);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!text.empty()) Log::Debug("libav: " + text);
}

void InstallLibraryLog() {
  static std::once_flag installed;
  std::call_once(installed, [] { av_log_set_callback(ForwardLibraryLog); });
}

struct FormatCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

/// Output size: the source scaled down to fit the output box, aspect kept.
void FitOutput(int width, int height, int& out_width, int& out_height) {
  const double scale = std::min({1.0, static_cast<double>(VideoDecoder::kMaxOutputWidth) / width,
                                 static_cast<double>(VideoDecoder::kMaxOutputHeight) / height});
  out_width = std::max(1, static_cast<int>(std::lround(width * scale)));
  out_height = std::max(1, static_cast<int>(std::lround(height * scale)));
}

}  // namespace

struct VideoDecoder::Impl {
  std::unique_ptr<AVFormatContext, FormatCloser> format;
  std::unique_ptr<AVCodecContext, CodecFreer> codec;
  std::unique_ptr<AVPacket, PacketFreer> packet{av_packet_alloc()};
  std::unique_ptr<AVFrame, FrameFreer> pending{av_frame_alloc()};
  std::unique_ptr<AVFrame, FrameFreer> shown{av_frame_alloc()};
  SwsContext* scaler = nullptr;
  int stream_index = -1;
  double time_base = 0.0;
  double start_time = 0.0;
  double pending_time = 0.0;
  double last_time = 0.0;
  bool pending_valid = false;
  bool draining = false;
  bool ended = false;
  int out_width = 0;
  int out_height = 0;

  ~Impl() { sws_freeContext(scaler); }

  [[nodiscard]] double FrameTime(const AVFrame& frame) const {
    const std::int64_t stamp =
        frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    if (stamp == AV_NOPTS_VALUE) return last_time;
    return static_cast<double>(stamp) * time_base - start_time;
  }

  /// The next frame in presentation order into `frame`; false at the end or on a hard error.
  bool DecodeNext(AVFrame& frame) {
    for (int packets = 0; packets < kMaxPacketsPerFrame; ++packets) {
      const int received = avcodec_receive_frame(codec.get(), &frame);
      if (received == 0) return true;
      if (received == AVERROR_EOF) {
        ended = true;
        return false;
      }
      if (received != AVERROR(EAGAIN)) {
        Log::Warning("VideoDecoder: decoding stopped: " + AvError(received));
        ended = true;
        return false;
      }
      if (draining) {
        ended = true;
        return false;
      }
      const int read = av_read_frame(format.get(), packet.get());
      if (read < 0) {
        // End of the file: let the decoder hand out the frames it still holds.
        draining = true;
        static_cast<void>(avcodec_send_packet(codec.get(), nullptr));
        continue;
      }
      if (packet->stream_index == stream_index) {
        const int sent = avcodec_send_packet(codec.get(), packet.get());
        if (sent < 0 && sent != AVERROR(EAGAIN))
          Log::Debug("VideoDecoder: a damaged packet was skipped: " + AvError(sent));
      }
      av_packet_unref(packet.get());
    }
    Log::Warning("VideoDecoder: no frame after many packets; the stream looks damaged");
    ended = true;
    return false;
  }

  /// Decodes up to max_frames forward and keeps the last frame due at time_s in `shown`.
  bool DecodeUntil(double time_s, int max_frames) {
    bool advanced = false;
    for (int count = 0; count < max_frames; ++count) {
      if (!pending_valid) {
        if (ended || !DecodeNext(*pending)) break;
        pending_valid = true;
        pending_time = FrameTime(*pending);
        last_time = pending_time;
      }
      if (pending_time > time_s + kDueTolerance) break;
      av_frame_unref(shown.get());
      av_frame_move_ref(shown.get(), pending.get());
      pending_valid = false;
      advanced = true;
    }
    return advanced;
  }

  bool Convert(std::span<std::uint8_t> rgba) {
    const AVFrame& frame = *shown;
    const std::size_t stride = static_cast<std::size_t>(out_width) * 4;
    if (rgba.size() != stride * static_cast<std::size_t>(out_height) || frame.width <= 0 ||
        frame.height <= 0) {
      return false;
    }
    scaler =
        sws_getCachedContext(scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                             out_width, out_height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler == nullptr) {
      Log::Warning("VideoDecoder: this frame's pixel format cannot be converted");
      return false;
    }
    // Written from the last row up with a negative stride: textures keep the bottom row first.
    std::uint8_t* planes[4] = {rgba.data() + stride * static_cast<std::size_t>(out_height - 1), nullptr,
                               nullptr, nullptr};
    int strides[4] = {-static_cast<int>(stride), 0, 0, 0};
    sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
    return true;
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& error) {
  InstallLibraryLog();
  auto impl = std::make_unique<Impl>();
  if (!impl->packet || !impl->pending || !impl->shown) {
    error = "out of memory";
    return nullptr;
  }
  AVDictionary* options = nullptr;
  // Local files only: the path must not be able to reach the network or other protocols.
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  AVFormatContext* raw_format = nullptr;
  const int opened = avformat_open_input(&raw_format, path.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) {
    error = "not a readable media file (" + AvError(opened) + ")";
    return nullptr;
  }
  impl->format.reset(raw_format);
  if (const int found = avformat_find_stream_info(raw_format, nullptr); found < 0) {
    error = "its streams cannot be read (" + AvError(found) + ")";
    return nullptr;
  }
  const AVCodec* decoder = nullptr;
  const int stream = av_find_best_stream(raw_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream < 0 || decoder == nullptr) {
    error = stream == AVERROR_DECODER_NOT_FOUND ? "its video format is not supported"
                                                : "it holds no video stream";
    return nullptr;
  }
  const AVStream& video = *raw_format->streams[stream];
  const AVCodecParameters& parameters = *video.codecpar;
  if (parameters.width <= 0 || parameters.height <= 0 || parameters.width > kMaxSourceDimension ||
      parameters.height > kMaxSourceDimension) {
    error = "its frame size " + std::to_string(parameters.width) + " x " + std::to_string(parameters.height) +
            " is outside 1.." + std::to_string(kMaxSourceDimension);
    return nullptr;
  }
  impl->codec.reset(avcodec_alloc_context3(decoder));
  if (!impl->codec || avcodec_parameters_to_context(impl->codec.get(), &parameters) < 0) {
    error = "its decoder cannot be set up";
    return nullptr;
  }
  // Decoding stays on the calling thread.
  impl->codec->thread_count = 1;
  if (const int ready = avcodec_open2(impl->codec.get(), decoder, nullptr); ready < 0) {
    error = "its decoder cannot be opened (" + AvError(ready) + ")";
    return nullptr;
  }
  impl->stream_index = stream;
  impl->time_base = av_q2d(video.time_base);
  impl->start_time =
      video.start_time != AV_NOPTS_VALUE ? static_cast<double>(video.start_time) * impl->time_base : 0.0;
  FitOutput(parameters.width, parameters.height, impl->out_width, impl->out_height);

  Info info;
  if (raw_format->duration != AV_NOPTS_VALUE && raw_format->duration >= 0) {
    info.duration_s = static_cast<double>(raw_format->duration) / AV_TIME_BASE;
  } else if (video.duration != AV_NOPTS_VALUE && video.duration >= 0) {
    info.duration_s = static_cast<double>(video.duration) * impl->time_base;
  }
  info.width = impl->out_width;
  info.height = impl->out_height;
  auto decoder_object = std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
  decoder_object->info_ = info;
  return decoder_object;
}

bool VideoDecoder::AdvanceTo(double time_s, std::span<std::uint8_t> rgba) {
  if (!impl_->DecodeUntil(time_s, kMaxFramesPerAdvance)) return false;
  return impl_->Convert(rgba);
}

bool VideoDecoder::SeekTo(double time_s, std::span<std::uint8_t> rgba) {
  const double target = std::max(0.0, time_s);
  const auto stamp = static_cast<std::int64_t>((target + impl_->start_time) / impl_->time_base);
  if (const int sought = av_seek_frame(impl_->format.get(), impl_->stream_index, stamp, AVSEEK_FLAG_BACKWARD);
      sought < 0) {
    Log::Warning("VideoDecoder: seeking to " + std::to_string(target) + " s failed: " + AvError(sought));
    return false;
  }
  avcodec_flush_buffers(impl_->codec.get());
  impl_->pending_valid = false;
  impl_->draining = false;
  impl_->ended = false;
  av_frame_unref(impl_->shown.get());
  if (!impl_->DecodeUntil(target, kMaxFramesPerSeek)) {
    // Before the first frame (a stream starting late): show the first one there is.
    if (!impl_->pending_valid) return false;
    av_frame_move_ref(impl_->shown.get(), impl_->pending.get());
    impl_->pending_valid = false;
  }
  return impl_->Convert(rgba);
}

bool VideoDecoder::AtEnd() const {
  return impl_->ended && !impl_->pending_valid;
}

}  // namespace engine
