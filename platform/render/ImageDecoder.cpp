#include "platform/render/ImageDecoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
// After jpeglib.h, whose configuration decides which messages exist.
#include <jerror.h>

namespace engine {
namespace {

using Failure = ImageDecoder::Failure;
using Result = ImageDecoder::Result;

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Progressive JPEGs may repeat scans without end; real encoders use a few dozen.
constexpr int kMaxJpegScans = 500;
// libjpeg's working memory besides our pixel buffer (a progressive picture at the largest
// size keeps all its coefficients).
constexpr long kMaxJpegWorkingBytes = 512L * 1024 * 1024;

Result Fail(Failure failure, std::string reason) {
  Result result;
  result.failure = failure;
  result.reason = std::move(reason);
  return result;
}

bool SizeAcceptable(std::uint64_t width, std::uint64_t height, const ImageDecoder::Limits& limits) {
  if (width == 0 || height == 0) return false;
  const auto max = static_cast<std::uint64_t>(limits.max_dimension);
  if (width > max || height > max) return false;
  return width * height * 4 <= limits.max_rgba_bytes;
}

std::string SizeText(std::uint64_t width, std::uint64_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

Result TooLarge(std::uint64_t width, std::uint64_t height, const ImageDecoder::Limits& limits) {
  return Fail(Failure::kTooLarge, "picture of " + SizeText(width, height) + " exceeds the limit of " +
                                      SizeText(static_cast<std::uint64_t>(limits.max_dimension),
                                               static_cast<std::uint64_t>(limits.max_dimension)));
}

// ---- PNG, through libpng's simplified reader (it keeps its own error recovery) ----

struct PngImageFree {
  png_image* image;
  ~PngImageFree() { png_image_free(image); }
};

Result DecodePng(std::span<const std::uint8_t> encoded, const ImageDecoder::Limits& limits) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  const PngImageFree release{&image};
  if (!png_image_begin_read_from_memory(&image, encoded.data(), encoded.size())) {
    return Fail(Failure::kDamaged, std::string("damaged PNG (") + image.message + ")");
  }
  if (!SizeAcceptable(image.width, image.height, limits)) return TooLarge(image.width, image.height, limits);
  image.format = PNG_FORMAT_RGBA;
  Result result;
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  result.image.rgba.resize(stride * image.height);
  // A negative stride asks for the bottom row first, as the texture keeps it.
  if (!png_image_finish_read(&image, nullptr, result.image.rgba.data(), -static_cast<png_int_32>(stride),
                             nullptr)) {
    return Fail(Failure::kDamaged, std::string("damaged PNG (") + image.message + ")");
  }
  result.image.width = static_cast<int>(image.width);
  result.image.height = static_cast<int>(image.height);
  return result;
}

// ---- JPEG, through libjpeg with an error manager that jumps back instead of exiting ----

struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

// libjpeg only warns about damaged entropy data and a missing end, filling in grey; a
// picture with holes must not pass for the one that was sent.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace output
  switch (cinfo->err->msg_code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      JumpBack(cinfo);
    default:
      break;  // unknown revisions and odd metadata do not touch the pixels
  }
}

void OnJpegProgress(j_common_ptr cinfo) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > kMaxJpegScans) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxJpegScans);
    std::longjmp(errors->jump, 1);
  }
}

// Everything the decoding changes lives here, in the caller's frame, so nothing that
// setjmp's frame holds is left indeterminate by the jump back.
struct JpegSession {
  jpeg_decompress_struct cinfo;
  JpegErrorManager errors;
  jpeg_progress_mgr progress;
  bool created = false;
  std::vector<std::uint8_t> cmyk_row;
  Result result;
};

// Adobe writes CMYK inverted, so each channel times K is the colour.
void CmykRowToRgba(const std::uint8_t* cmyk, std::uint8_t* rgba, std::size_t width) {
  for (std::size_t x = 0; x < width; ++x, cmyk += 4, rgba += 4) {
    const unsigned k = cmyk[3];
    for (int c = 0; c < 3; ++c) rgba[c] = static_cast<std::uint8_t>((cmyk[c] * k + 127) / 255);
    rgba[3] = 255;
  }
}

bool RunJpeg(JpegSession& session, std::span<const std::uint8_t> encoded,
             const ImageDecoder::Limits& limits) {
  if (setjmp(session.errors.jump) != 0) return false;
  jpeg_create_decompress(&session.cinfo);
  session.created = true;
  j_decompress_ptr cinfo = &session.cinfo;
  cinfo->mem->max_memory_to_use = kMaxJpegWorkingBytes;
  cinfo->progress = &session.progress;
  jpeg_mem_src(cinfo, encoded.data(), static_cast<unsigned long>(encoded.size()));
  jpeg_read_header(cinfo, TRUE);
  if (!SizeAcceptable(cinfo->image_width, cinfo->image_height, limits)) {
    session.result = TooLarge(cinfo->image_width, cinfo->image_height, limits);
    return false;
  }
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(cinfo);
  const std::size_t width = cinfo->output_width;
  const std::size_t height = cinfo->output_height;
  const std::size_t stride = width * 4;
  std::vector<std::uint8_t>& rgba = session.result.image.rgba;
  rgba.resize(stride * height);
  if (cmyk) session.cmyk_row.resize(stride);
  while (cinfo->output_scanline < cinfo->output_height) {
    // Files store the top row first; the texture wants it last.
    std::uint8_t* row = rgba.data() + (height - 1 - cinfo->output_scanline) * stride;
    JSAMPROW target = cmyk ? session.cmyk_row.data() : row;
    if (jpeg_read_scanlines(cinfo, &target, 1) != 1) {
      std::snprintf(session.errors.message, sizeof session.errors.message, "no more rows");
      return false;
    }
    if (cmyk) CmykRowToRgba(session.cmyk_row.data(), row, width);
  }
  jpeg_finish_decompress(cinfo);
  session.result.image.width = static_cast<int>(width);
  session.result.image.height = static_cast<int>(height);
  return true;
}

Result DecodeJpeg(std::span<const std::uint8_t> encoded, const ImageDecoder::Limits& limits) {
  JpegSession session;
  std::memset(&session.cinfo, 0, sizeof session.cinfo);
  std::memset(&session.progress, 0, sizeof session.progress);
  session.errors.message[0] = '\0';
  session.cinfo.err = jpeg_std_error(&session.errors.base);
  session.errors.base.error_exit = JumpBack;
  session.errors.base.emit_message = OnJpegMessage;
  session.progress.progress_monitor = OnJpegProgress;
  const bool decoded = RunJpeg(session, encoded, limits);
  if (session.created) jpeg_destroy_decompress(&session.cinfo);
  if (decoded) return std::move(session.result);
  if (session.result.failure != Failure::kNone) return std::move(session.result);
  return Fail(Failure::kDamaged, std::string("damaged JPEG (") + session.errors.message + ")");
}

}  // namespace

Result ImageDecoder::Decode(std::span<const std::uint8_t> encoded, const Limits& limits) {
  if (encoded.size() >= sizeof kPngSignature &&
      std::equal(std::begin(kPngSignature), std::end(kPngSignature), encoded.begin())) {
    return DecodePng(encoded, limits);
  }
  // Only the exact start marker followed by another marker; libjpeg itself insists on it too.
  if (encoded.size() >= 3 && encoded[0] == 0xFF && encoded[1] == 0xD8 && encoded[2] == 0xFF) {
    return DecodeJpeg(encoded, limits);
  }
  return Fail(Failure::kNotAnImage, "not a PNG or JPEG picture");
}

}  // namespace engine
