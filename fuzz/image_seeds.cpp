// Writes small valid pictures in the layouts the decoder handles (PNG grey, grey+alpha,
// RGB, RGBA, palette-free 16-bit; JPEG baseline, progressive, grey, CMYK) as seeds for
// image_fuzz into the folder given as the argument.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

void Write(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Fills width * height * components bytes with a fixed pattern, so each run writes the same seeds.
// The sum is cut to its low eight bits: at i = 7 it is 259 + 1 = 260, stored as 4.
std::vector<unsigned char> Samples(int width, int height, int components) {
  std::vector<unsigned char> samples(static_cast<std::size_t>(width * height * components));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<unsigned char>(i * 37 + i / 7);
  return samples;
}

std::vector<unsigned char> Png(int width, int height, png_uint_32 format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  // The pixel size is in bytes, not channels: the linear RGBA format has four 16-bit channels, 8
  // bytes a pixel, so the 3 by 3 picture needs 72 bytes.
  const std::vector<unsigned char> samples =
      Samples(width, height, static_cast<int>(PNG_IMAGE_PIXEL_SIZE(format)));
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call does the writing and
  // updates size, to which the vector is then cut. The row stride of 0 means tightly packed rows.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, nullptr)) std::exit(1);
  std::vector<unsigned char> png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, samples.data(), 0, nullptr)) std::exit(1);
  png.resize(size);
  return png;
}

// No call is checked here because the standard libjpeg error handler prints its message and ends
// the process.
std::vector<unsigned char> Jpeg(int width, int height, int components, bool progressive) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  jpeg_mem_dest(&cinfo, &out, &out_size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
  // The defaults depend on in_color_space, so that is set first. They also reset the scan script,
  // so the progressive choice has to follow.
  jpeg_set_defaults(&cinfo);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  const std::vector<unsigned char> samples = Samples(width, height, components);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The library advances next_scanline with each row written. For 17 pixels of 3 components, row
    // 2 starts at byte 102.
    JSAMPROW row = const_cast<unsigned char*>(samples.data()) + cinfo.next_scanline * width * components;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Starting from a null pointer, jpeg_mem_dest allocates the buffer itself, and out and out_size
  // are final only after jpeg_finish_compress. The caller owns that memory, hence the copy and the
  // free.
  std::vector<unsigned char> jpeg(out, out + out_size);
  std::free(out);
  return jpeg;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: image_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  Write(folder + "/grey.png", Png(7, 5, PNG_FORMAT_GRAY));
  Write(folder + "/grey-alpha.png", Png(7, 5, PNG_FORMAT_GA));
  Write(folder + "/rgb.png", Png(9, 3, PNG_FORMAT_RGB));
  Write(folder + "/rgba.png", Png(4, 4, PNG_FORMAT_RGBA));
  Write(folder + "/linear16.png", Png(3, 3, PNG_FORMAT_LINEAR_RGB_ALPHA));
  Write(folder + "/baseline.jpg", Jpeg(17, 9, 3, false));
  Write(folder + "/progressive.jpg", Jpeg(17, 9, 3, true));
  Write(folder + "/grey.jpg", Jpeg(8, 8, 1, false));
  Write(folder + "/cmyk.jpg", Jpeg(8, 8, 4, false));
  return 0;
}
