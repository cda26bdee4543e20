/*
 * Builds small PNG and JPEG byte streams in memory and checks that Texture2D decodes the good ones
 * and refuses the bad ones. The encoders make valid pictures from raw samples, and the helpers
 * after them damage or rearrange those bytes at known offsets, so that a case differs from a valid
 * file in one respect. Samples go in top row first while the texture counts rows from the bottom,
 * so the expected colours are swapped vertically. Refusals are checked through the logged text as
 * well as the return value, and a refused load must leave the texture as it was.
 */
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/base/Log.h"

namespace engine {
namespace {

// 2 x 2 RGBA, top row first as image files store it: red, green / blue, white.
const std::uint8_t kTopDownPixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

// Runs the libpng writer twice: with a null buffer it only reports the size needed, then it fills
// a buffer of that size. A row stride of 0 means tightly packed rows, so pixels must hold width x
// height pixels of the given format. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::vector<std::uint8_t> EncodePng(int width, int height, png_uint_32 format, const std::uint8_t* pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr));
  std::vector<std::uint8_t> png(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, nullptr));
  // The second call sets size to the bytes really written, so any spare room is cut off.
  png.resize(size);
  return png;
}

std::vector<std::uint8_t> EncodePng() {
  return EncodePng(2, 2, PNG_FORMAT_RGBA, kTopDownPixels);
}

// Writes one chunk as PNG lays it out: big-endian data length, four type letters, data, big-endian
// CRC. Three data bytes, for example, give the length 00 00 00 03 and a chunk of 15 bytes. The
// type must point to at least four characters.
void AppendChunk(std::vector<std::uint8_t>& bytes, const char* type, const std::vector<std::uint8_t>& data) {
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<std::uint8_t>(data.size() >> shift));
  // Taken after the length is written, because the CRC covers the type and data but not the
  // length.
  const std::size_t start = bytes.size();
  bytes.insert(bytes.end(), type, type + 4);
  bytes.insert(bytes.end(), data.begin(), data.end());
  const auto crc =
      static_cast<std::uint32_t>(crc32(0, bytes.data() + start, static_cast<uInt>(bytes.size() - start)));
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
}

// A PNG signature and a valid header chunk announcing width x height RGBA, with no pixel data.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  for (const std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  // Completes the 13 header bytes: bit depth 8, colour type 6 (RGBA), then the standard
  // compression and filter methods and no interlacing.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  AppendChunk(bytes, "IHDR", header);
  return bytes;
}

// The header followed by a small data chunk, so that the reader gets to the size check.
std::vector<std::uint8_t> PngAnnouncing(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> bytes = PngHeader(width, height);
  AppendChunk(bytes, "IDAT", {0x78, 0x9C, 0x03, 0x00});
  return bytes;
}

// A 4 x 4 header followed by a data chunk claiming 1 GiB that the file does not hold.
std::vector<std::uint8_t> PngWithHugeDataChunk() {
  std::vector<std::uint8_t> bytes = PngHeader(4, 4);
  // Written by hand because AppendChunk would store the true length. The length reads 0x40000000,
  // yet only three data bytes and no CRC follow.
  bytes.insert(bytes.end(), {0x40, 0, 0, 0, 'I', 'D', 'A', 'T', 1, 2, 3});
  return bytes;
}

struct JpegOptions {
  int components = 3;  // 1 grey, 3 RGB, 4 CMYK (stored inverted, as Adobe does)
  bool progressive = false;
  int quality = 90;
};

// Encodes tightly packed interleaved samples, top row first; samples must hold width x height x
// components bytes, since rows are read by offset without a size check.
std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& samples,
                                     JpegOptions options = {}) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);  // the encoder only sees our own valid input
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  // Given a null buffer, libjpeg allocates the output itself and stores its address and size
  // through these pointers, so both variables must outlive the compression and the buffer is ours
  // to free.
  jpeg_mem_dest(&cinfo, &out, &out_size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = options.components;
  cinfo.in_color_space = options.components == 1   ? JCS_GRAYSCALE
                         : options.components == 4 ? JCS_CMYK
                                                   : JCS_RGB;
  // Needs the input colour space set above, from which it picks the colour space of the file.
  // Quality and progression come after it, because it would put them back to their defaults.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  if (options.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width * options.components);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The cast is needed because libjpeg takes non-const rows even for input. Each write call
    // advances next_scanline, which both selects the row and ends the loop.
    JSAMPROW row = const_cast<std::uint8_t*>(samples.data()) + cinfo.next_scanline * stride;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Copied only after jpeg_finish_compress, which flushes the last bytes and sets the final size.
  std::vector<std::uint8_t> jpeg(out, out + out_size);
  std::free(out);
  return jpeg;
}

std::vector<std::uint8_t> EncodeJpeg(int width, int height) {
  return EncodeJpeg(width, height,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 3), 200));
}

// Offset of the first marker `code` (0xFF code), or none.
std::size_t FindMarker(const std::vector<std::uint8_t>& jpeg, std::uint8_t code) {
  // Begins after the two-byte start marker and searches plain bytes, not segments. A miss fails
  // the test and yields 0, so a caller still gets an index it can use.
  for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
  }
  ADD_FAILURE() << "no marker " << int{code};
  return 0;
}

// The JPEG with its first huffman table claiming 510 codes more (its length left alone).
std::vector<std::uint8_t> WithOversizedHuffmanTable(std::vector<std::uint8_t> jpeg) {
  const std::size_t i = FindMarker(jpeg, 0xC4);
  // Five bytes precede the counts: two of marker, two of length, one of table id. Sixteen counts
  // follow, one for each code length, so indexes 14 and 15 belong to lengths 15 and 16, and 255 +
  // 255 makes the 510.
  jpeg[i + 5 + 14] = 255;  // codes of length 15 and 16
  jpeg[i + 5 + 15] = 255;
  return jpeg;
}

// The JPEG without its quantisation table segments.
std::vector<std::uint8_t> WithoutQuantisationTables(std::vector<std::uint8_t> jpeg) {
  // Each pass walks the segments from the start, erases the first table segment found and begins
  // again, since erasing shifts all that follows. It returns once a walk meets no further table.
  for (;;) {
    std::size_t i = 2;
    while (i + 3 < jpeg.size() && !(jpeg[i] == 0xFF && jpeg[i + 1] == 0xDB))
      i += 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
    if (i + 3 >= jpeg.size()) return jpeg;
    // The stored length counts its own two bytes but not the marker's two. A stored 00 43 is 67,
    // so 69 bytes go.
    const std::size_t length = 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
    jpeg.erase(jpeg.begin() + static_cast<std::ptrdiff_t>(i),
               jpeg.begin() + static_cast<std::ptrdiff_t>(i + length));
  }
}

// The PNG with an empty data chunk before its first one (valid, if unusual).
std::vector<std::uint8_t> WithEmptyDataChunk(std::vector<std::uint8_t> png) {
  // A zero length, the type and the CRC, which for a chunk without data covers the type alone.
  const std::uint8_t chunk[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
  // Here i is where a chunk's length field would start, so the type is sought four bytes later and
  // the insertion lands before the whole chunk, not inside it. The first 8 bytes are the
  // signature.
  for (std::size_t i = 8; i + 8 < png.size(); ++i) {
    if (png[i + 4] == 'I' && png[i + 5] == 'D' && png[i + 6] == 'A' && png[i + 7] == 'T') {
      png.insert(png.begin() + static_cast<std::ptrdiff_t>(i), std::begin(chunk), std::end(chunk));
      return png;
    }
  }
  ADD_FAILURE() << "no data chunk";
  return png;
}

TEST(Texture2DTest, DecodesPngBottomRowFirst) {
  Texture2D texture;
  ASSERT_TRUE(texture.LoadImage(EncodePng()));
  EXPECT_EQ(texture.Width(), 2);
  EXPECT_EQ(texture.Height(), 2);
  EXPECT_EQ(texture.Pixels().size(), 16u);
  // The packed value holds red in the highest byte and alpha in the lowest, so opaque blue is 00
  // 00 FF FF.
  EXPECT_EQ(texture.GetPixelRgba(0, 0), 0x0000FFFFu);  // bottom left: blue
  EXPECT_EQ(texture.GetPixelRgba(1, 0), 0xFFFFFF80u);  // bottom right keeps its alpha
  EXPECT_EQ(texture.GetPixelRgba(0, 1), 0xFF0000FFu);  // top left: red
  EXPECT_EQ(texture.GetPixelRgba(5, 5), 0x00FF00FFu);  // clamped to the top right
}

TEST(Texture2DTest, DecodesPngWithAnEmptyDataChunk) {
  Texture2D texture;
  ASSERT_TRUE(texture.LoadImage(WithEmptyDataChunk(EncodePng())));
  EXPECT_EQ(texture.GetPixelRgba(0, 1), 0xFF0000FFu);
}

TEST(Texture2DTest, DecodesEveryPngLayoutToRgba) {
  // One opaque mid-grey pixel in each of the layouts a school's tools may write.
  const std::uint8_t grey[] = {128, 128, 128, 255};
  struct Case {
    const char* name;
    png_uint_32 format;
    std::uint32_t expected;
  };
  // The same four bytes serve all the cases, as each format reads only as many as it needs. Grey
  // with alpha takes the second 128 as its alpha, hence the 0x80 at the end; the formats without
  // alpha must come out opaque.
  for (const Case& c :
       {Case{"grey", PNG_FORMAT_GRAY, 0x808080FFu}, Case{"grey+alpha", PNG_FORMAT_GA, 0x80808080u},
        Case{"rgb", PNG_FORMAT_RGB, 0x808080FFu}, Case{"bgra", PNG_FORMAT_BGRA, 0x808080FFu}}) {
    Texture2D texture;
    ASSERT_TRUE(texture.LoadImage(EncodePng(1, 1, c.format, grey))) << c.name;
    EXPECT_EQ(texture.GetPixelRgba(0, 0), c.expected) << c.name;
  }
}

TEST(Texture2DTest, DecodesJpegBottomRowFirst) {
  // 8 x 16: the top half red, the bottom half blue, in every colour layout.
  const int width = 8;
  const int height = 16;
  struct Case {
    const char* name;
    JpegOptions options;
    std::vector<std::uint8_t> top, bottom;  // one pixel's samples
    std::uint32_t top_rgb, bottom_rgb;
  };
  const std::vector<Case> cases = {
      {"rgb", {}, {255, 0, 0}, {0, 0, 255}, 0xFF0000u, 0x0000FFu},
      {"progressive", {.progressive = true}, {255, 0, 0}, {0, 0, 255}, 0xFF0000u, 0x0000FFu},
      {"grey", {.components = 1}, {200}, {40}, 0xC8C8C8u, 0x282828u},
      // Inverted CMYK: C=0 M=1 Y=1 K=0 is red.
      {"cmyk", {.components = 4}, {255, 0, 0, 255}, {0, 0, 255, 255}, 0xFF0000u, 0x0000FFu},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> samples;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const auto& pixel = y < height / 2 ? c.top : c.bottom;
        samples.insert(samples.end(), pixel.begin(), pixel.end());
      }
    }
    Texture2D texture;
    ASSERT_TRUE(texture.LoadImage(EncodeJpeg(width, height, samples, c.options))) << c.name;
    EXPECT_EQ(texture.Width(), width);
    EXPECT_EQ(texture.Height(), height);
    // Row 0 is the bottom of the texture, so it must show the colour encoded last. The first and
    // last rows are also the farthest from the edge between the two colours.
    for (const auto& [y, rgb] : {std::pair{0, c.bottom_rgb}, std::pair{height - 1, c.top_rgb}}) {
      const std::uint32_t pixel = texture.GetPixelRgba(2, y);
      for (int shift : {24, 16, 8}) {
        // The expected colour has no alpha byte, so its channels sit 8 bits lower: red is at shift
        // 24 in the pixel and 16 in rgb. The tolerance of 8 allows for JPEG being lossy.
        EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((rgb >> (shift - 8)) & 0xFF),
                    8)
            << c.name << " row " << y;
      }
      EXPECT_EQ(pixel & 0xFF, 0xFFu) << c.name;  // no alpha in a JPEG: opaque
    }
  }
}

TEST(Texture2DTest, RefusesBadBytesAndKeepsTheOldPicture) {
  const std::vector<std::uint8_t> png = EncodePng();
  const std::vector<std::uint8_t> jpeg = EncodeJpeg(16, 16);
  std::vector<std::uint8_t> padded_start = WithOversizedHuffmanTable(jpeg);
  padded_start.insert(padded_start.begin(), 0xFF);  // FF FF D8: libjpeg would skip the extra byte
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* logged;
  };
  // Pairs each kind of bad input with a part of the message it must log, so that a case refused
  // for the wrong reason still fails. The 40 bytes of the truncated PNG hold the signature (8),
  // the header chunk (25) and 7 bytes of the next chunk.
  std::vector<Case> cases = {
      {"empty", {}, "no image data"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG"},
      {"truncated png", std::vector<std::uint8_t>(png.begin(), png.begin() + 40), "damaged PNG"},
      {"header only", PngHeader(4, 4), "damaged PNG"},
      {"too wide", PngAnnouncing(8193, 1), "exceeds the limit"},
      {"too large", PngAnnouncing(9000, 9000), "exceeds the limit"},
      {"beyond any limit", PngAnnouncing(100000, 100000), "exceeds the limit"},
      {"chunk past the end", PngWithHugeDataChunk(), "damaged PNG"},
      {"huffman table overflow", WithOversizedHuffmanTable(jpeg), "damaged JPEG"},
      {"padded start marker", padded_start, "not a PNG or JPEG"},
      {"no quantisation table", WithoutQuantisationTables(jpeg), "damaged JPEG"},
      {"truncated jpeg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.end() - 40), "damaged JPEG"},
      {"jpeg without its end", std::vector<std::uint8_t>(jpeg.begin(), jpeg.end() - 2), "damaged JPEG"},
  };
  std::vector<std::uint8_t> garbage(1000);
  // A remainder of 251 is at most 250, so no byte is 0xFF, and the first byte is 0; the data can
  // therefore start neither a JPEG nor a PNG.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 7919 % 251);
  cases.push_back({"garbage", garbage, "not a PNG or JPEG"});
  std::vector<std::uint8_t> huge_jpeg = jpeg;  // the frame header claims 9000 x 9000
  const std::size_t frame = FindMarker(huge_jpeg, 0xC0);
  // In the frame header the marker, length and sample precision take five bytes; the height
  // follows at 5 and the width at 7, both big-endian. 9000 is 0x2328, stored as 23 28.
  for (const std::size_t at : {frame + 5, frame + 7}) {
    huge_jpeg[at] = 9000 >> 8;
    huge_jpeg[at + 1] = 9000 & 0xFF;
  }
  cases.push_back({"huge jpeg", huge_jpeg, "exceeds the limit"});

  for (const Case& c : cases) {
    Texture2D texture;
    ASSERT_TRUE(texture.LoadImage(png));
    // Starts after the good picture is loaded, so the captured lines come from the refused load
    // alone.
    LogCapture capture;
    EXPECT_FALSE(texture.LoadImage(c.bytes)) << c.name;
    EXPECT_TRUE(capture.Contains(c.logged))
        << c.name << ": " << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
    // The size and the blue bottom left pixel are those of the first picture, which shows that the
    // failed load replaced nothing.
    EXPECT_EQ(texture.Width(), 2) << c.name;
    EXPECT_EQ(texture.GetPixelRgba(0, 0), 0x0000FFFFu) << c.name;
  }
}

TEST(Texture2DTest, DamagedDownloadsNeverBreakTheDecoder) {
  // Deterministic byte flips and cuts of valid pictures; each must decode or be refused.
  std::vector<std::uint8_t> rgb(32 * 16 * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 31);
  const std::vector<std::uint8_t> jpeg = EncodeJpeg(32, 16, rgb, {.quality = 75});
  const std::vector<std::uint8_t> progressive = EncodeJpeg(32, 16, rgb, {.progressive = true});
  const std::vector<std::uint8_t> png = EncodePng(32, 16, PNG_FORMAT_RGB, rgb.data());

  LogCapture capture;
  std::uint32_t state = 12345;
  // A linear congruential generator on unsigned 32-bit arithmetic, where overflow wraps by
  // definition. With the fixed seed each run makes the same damage, so a failure can be repeated.
  const auto next = [&state] { return state = state * 1103515245u + 12345u; };
  for (const auto* source : {&png, &jpeg, &progressive}) {
    for (int round = 0; round < 300; ++round) {
      std::vector<std::uint8_t> bytes = *source;
      for (int flips = 1 + static_cast<int>(next() % 4); flips > 0; --flips) {
        // The right side of an assignment is evaluated first, so the new value is drawn before the
        // position. The value comes from bits 16 to 23 and may equal the old byte.
        bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next() >> 16);
      }
      // Every third round also shortens the file to between 0 and size - 1 bytes, so an empty
      // input can occur.
      if (round % 3 == 0) bytes.resize(next() % bytes.size());
      Texture2D texture;
      if (texture.LoadImage(bytes)) {
        // A damaged picture may still decode, even to another size; what must hold is four bytes
        // for each pixel of the size it reports.
        EXPECT_EQ(texture.Pixels().size(), static_cast<std::size_t>(texture.Width() * texture.Height() * 4));
      } else {
        // The texture is new in each round, so a refused load must leave it empty.
        EXPECT_EQ(texture.Width(), 0);
      }
    }
  }
}

TEST(Texture2DTest, PixelAccessStaysInsideTheTexture) {
  Texture2D texture(3, 2);
  EXPECT_EQ(texture.Pixels().size(), 24u);
  texture.SetPixelRgba(2, 1, 0x11223344u);
  texture.SetPixelRgba(3, 0, 0xFFFFFFFFu);  // outside: ignored
  EXPECT_EQ(texture.GetPixelRgba(2, 1), 0x11223344u);
  LogCapture capture;
  EXPECT_FALSE(texture.SetPixels(std::vector<std::uint8_t>(5)));
  EXPECT_TRUE(texture.SetPixels(std::vector<std::uint8_t>(24, 9)));
  EXPECT_EQ(texture.GetPixelRgba(0, 0), 0x09090909u);

  // A new size comes with exactly its pixels, or nothing changes.
  const std::uint64_t revision = texture.Revision();
  // A 1 x 2 texture takes exactly 8 bytes, so 9 are refused.
  EXPECT_FALSE(texture.SetPixels(1, 2, std::vector<std::uint8_t>(9)));
  // No bytes would match a size of 0 x 0, but an empty size is refused in its own right.
  EXPECT_FALSE(texture.SetPixels(0, 0, {}));
  EXPECT_EQ(texture.Width(), 3);
  EXPECT_EQ(texture.Revision(), revision);
  EXPECT_TRUE(texture.SetPixels(1, 2, std::vector<std::uint8_t>(8, 7)));
  EXPECT_EQ(texture.Width(), 1);
  EXPECT_EQ(texture.Height(), 2);
  EXPECT_EQ(texture.GetPixelRgba(0, 1), 0x07070707u);
  // Only the accepted change moves the revision on; the two refused calls left it alone.
  EXPECT_GT(texture.Revision(), revision);

  // One past the limit in a single dimension is enough to leave the texture empty.
  const Texture2D oversized(Texture2D::kMaxDimension + 1, 1);
  EXPECT_EQ(oversized.Width(), 0);
  // An empty texture has no edge pixel to clamp to, so reading gives 0.
  EXPECT_EQ(Texture2D().GetPixelRgba(0, 0), 0u);
}

}  // namespace
}  // namespace engine
