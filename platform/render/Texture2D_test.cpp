#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/base/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// 2 x 2 RGBA, top row first as image files store it: red, green / blue, white.
const std::uint8_t kTopDownPixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

std::vector<std::uint8_t> EncodePng() {
  std::vector<std::uint8_t> png;
  EXPECT_NE(stbi_write_png_to_func(&AppendBytes, &png, 2, 2, 4, kTopDownPixels, 2 * 4), 0);
  return png;
}

// A PNG signature and header chunk announcing width x height RGBA, with no pixel data.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                     0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (const std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return bytes;
}

// A 4 x 4 header followed by a data chunk claiming 1 GiB that the file does not hold.
std::vector<std::uint8_t> PngWithHugeDataChunk() {
  std::vector<std::uint8_t> bytes = PngHeader(4, 4);
  bytes.insert(bytes.end(), {0x40, 0, 0, 0, 'I', 'D', 'A', 'T', 1, 2, 3});
  return bytes;
}

std::vector<std::uint8_t> EncodeJpeg(int width, int height) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3), 200);
  std::vector<std::uint8_t> jpeg;
  EXPECT_NE(stbi_write_jpg_to_func(&AppendBytes, &jpeg, width, height, 3, rgb.data(), 90), 0);
  return jpeg;
}

// The JPEG with its first huffman table claiming 510 codes more (its length left alone).
std::vector<std::uint8_t> WithOversizedHuffmanTable(std::vector<std::uint8_t> jpeg) {
  for (std::size_t i = 0; i + 21 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) {
      jpeg[i + 5 + 15] = 255;  // codes of length 15 and 16
      jpeg[i + 5 + 16] = 255;
      return jpeg;
    }
  }
  ADD_FAILURE() << "no huffman table";
  return jpeg;
}

// The PNG with an empty data chunk before its first one (valid, if unusual).
std::vector<std::uint8_t> WithEmptyDataChunk(std::vector<std::uint8_t> png) {
  const std::uint8_t chunk[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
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

TEST(Texture2DTest, DecodesJpeg) {
  Texture2D texture;
  ASSERT_TRUE(texture.LoadImage(EncodeJpeg(16, 8)));
  EXPECT_EQ(texture.Width(), 16);
  EXPECT_EQ(texture.Height(), 8);
  const std::uint32_t pixel = texture.GetPixelRgba(3, 3);
  EXPECT_NEAR(static_cast<int>(pixel >> 24), 200, 3);
  EXPECT_EQ(pixel & 0xFF, 0xFFu);  // no alpha in a JPEG: opaque
}

TEST(Texture2DTest, RefusesBadBytesAndKeepsTheOldPicture) {
  const std::vector<std::uint8_t> png = EncodePng();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* logged;
  };
  std::vector<Case> cases = {
      {"empty", {}, "no image data"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not a readable"},
      {"truncated", std::vector<std::uint8_t>(png.begin(), png.begin() + 40), "damaged"},
      {"header only", PngHeader(4, 4), "damaged"},
      {"too wide", PngHeader(8193, 1), "exceeds the limit"},
      {"too large", PngHeader(9000, 9000), "exceeds the limit"},
      {"beyond any limit", PngHeader(100000, 100000), "not a readable"},
      {"chunk past the end", PngWithHugeDataChunk(), "PNG chunk longer than the file"},
      {"huffman table overflow", WithOversizedHuffmanTable(EncodeJpeg(8, 8)), "more than 256 codes"},
  };
  std::vector<std::uint8_t> garbage(1000);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 7919 % 251);
  cases.push_back({"garbage", garbage, "not a readable"});

  for (const Case& c : cases) {
    Texture2D texture;
    ASSERT_TRUE(texture.LoadImage(png));
    LogCapture capture;
    EXPECT_FALSE(texture.LoadImage(c.bytes)) << c.name;
    EXPECT_TRUE(capture.Contains(c.logged)) << c.name;
    EXPECT_EQ(texture.Width(), 2) << c.name;
    EXPECT_EQ(texture.GetPixelRgba(0, 0), 0x0000FFFFu) << c.name;
  }
}

TEST(Texture2DTest, DamagedDownloadsNeverBreakTheDecoder) {
  // Deterministic byte flips and cuts of valid pictures; each must decode or be refused.
  std::vector<std::uint8_t> rgb(32 * 16 * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 31);
  std::vector<std::uint8_t> jpeg;
  ASSERT_NE(stbi_write_jpg_to_func(&AppendBytes, &jpeg, 32, 16, 3, rgb.data(), 75), 0);
  std::vector<std::uint8_t> png;
  ASSERT_NE(stbi_write_png_to_func(&AppendBytes, &png, 32, 16, 3, rgb.data(), 32 * 3), 0);

  LogCapture capture;
  std::uint32_t state = 12345;
  const auto next = [&state] { return state = state * 1103515245u + 12345u; };
  for (const auto* source : {&png, &jpeg}) {
    for (int round = 0; round < 300; ++round) {
      std::vector<std::uint8_t> bytes = *source;
      for (int flips = 1 + static_cast<int>(next() % 4); flips > 0; --flips) {
        bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next() >> 16);
      }
      if (round % 3 == 0) bytes.resize(next() % bytes.size());
      Texture2D texture;
      if (texture.LoadImage(bytes)) {
        EXPECT_EQ(texture.Pixels().size(), static_cast<std::size_t>(texture.Width() * texture.Height() * 4));
      } else {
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

  const Texture2D oversized(Texture2D::kMaxDimension + 1, 1);
  EXPECT_EQ(oversized.Width(), 0);
  EXPECT_EQ(Texture2D().GetPixelRgba(0, 0), 0u);
}

}  // namespace
}  // namespace engine
