/*
 * Checks Base64 against known texts, malformed texts and round trips. The longer inputs exercise
 * the decoder's multi-quad path as well as its character-by-character path.
 */
#include "platform/base/Base64.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The lengths cover each remainder modulo 3: "f" needs two pads, "fo" one and "foo" none.
TEST(Base64, RoundTripsKnownVectors) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64::Encode(std::string_view(c.plain)), c.encoded);
    const auto decoded = Base64::Decode(c.encoded);
    ASSERT_TRUE(decoded) << c.encoded;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.plain);
  }
}

TEST(Base64, IgnoresWhiteSpace) {
  // White space falls before, between and after the quads, and the last newline follows the
  // padding, where only white space may still come.
  const auto decoded = Base64::Decode(" Zm9v\r\nYmE=\n");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(std::string(decoded->begin(), decoded->end()), "fooba");
}

TEST(Base64, RefusesMalformedText) {
  // "Z" and "Zm9vY" leave a lone 6-bit character, too little for a byte; the others have a foreign
  // character, a third pad, or data after a pad.
  for (const char* bad : {"Zm9v!", "Z", "Zm9vY", "Zg==Zg==", "Zg===", "=Zg=", "Zm8=x"}) {
    EXPECT_FALSE(Base64::Decode(bad)) << bad;
  }
}

// Long text is decoded several quads at a time: a space or a bad character at any offset must
// still be skipped or refused, and padding is only accepted at the very end.
TEST(Base64, LongTextHonoursEveryOffset) {
  // 40 bytes are 13 triples and one byte over, so the text is 56 characters ending in two pads.
  std::vector<std::uint8_t> bytes(40);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 5);
  const std::string encoded = Base64::Encode(bytes);
  for (std::size_t at = 0; at <= encoded.size(); ++at) {
    std::string spaced = encoded;
    spaced.insert(at, "\n");
    EXPECT_EQ(Base64::Decode(spaced), bytes) << at;
    std::string bad = encoded;
    bad.insert(at, "!");
    EXPECT_FALSE(Base64::Decode(bad)) << at;
    if (at < encoded.size() - 4) {
      std::string padded = encoded;
      // Rounding down to a multiple of 4 inserts a valid padded quad on a quad boundary, so only
      // the data after it makes the text wrong.
      padded.insert(at - at % 4, "Zg==");
      EXPECT_FALSE(Base64::Decode(padded)) << at;
    }
  }
}

TEST(Base64, AllByteValuesRoundTrip) {
  std::vector<std::uint8_t> bytes(256);
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes);
}

}  // namespace
}  // namespace engine
