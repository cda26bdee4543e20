/*
 * Checks the picture, opens the target file and has libpng encode the RGBA pixels into it, logging
 * the reason and returning false if the picture is empty, the file cannot be opened or libpng
 * reports an error.
 */
#include "platform/gl/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/base/Log.h"

namespace engine {

bool PngWriter::Write(const std::filesystem::path& path, const Texture2D& picture) {
  if (picture.Width() == 0 || picture.Height() == 0) {
    Log::Error("PngWriter: nothing to write to " + path.string());
    return false;
  }
  // Opened only after the size check, so an empty picture leaves an existing file as it was. The
  // deleter closes it on every return below.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (file == nullptr) {
    Log::Error("PngWriter: cannot write " + path.string());
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width());
  image.height = static_cast<png_uint_32>(picture.Height());
  image.format = PNG_FORMAT_RGBA;
  // A negative row stride tells libpng the rows are stored bottom first.
  const auto stride = static_cast<png_int_32>(picture.Width() * Texture2D::kBytesPerPixel);
  const int ok = png_image_write_to_stdio(&image, file.get(), 0, picture.Pixels().data(), -stride, nullptr);
  if (ok == 0) {
    Log::Error("PngWriter: " + path.string() + ": " + image.message);
    return false;
  }
  return true;
}

}  // namespace engine
