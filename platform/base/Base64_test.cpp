#include "platform/base/Base64.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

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
  const auto decoded = Base64::Decode(" Zm9v\r\nYmE=\n");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(std::string(decoded->begin(), decoded->end()), "fooba");
}

TEST(Base64, RefusesMalformedText) {
  for (const char* bad : {"Zm9v!", "Z", "Zm9vY", "Zg==Zg==", "Zg===", "=Zg=", "Zm8=x"}) {
    EXPECT_FALSE(Base64::Decode(bad)) << bad;
  }
}

TEST(Base64, AllByteValuesRoundTrip) {
  std::vector<std::uint8_t> bytes(256);
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes);
}

}  // namespace
}  // namespace engine
