/*
 * Checks that SetupText finds a value by section and key, and that its parsers accept exactly one
 * well-formed value. The lookup rules run as a table through Value, so the expected strings keep
 * blanks that the number readers would trim. The static parsers are called directly. The last test
 * goes through Float with a log capture, because only the member readers know the key and the file
 * that a warning must name.
 */
#include "vehicle/SetupText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>

#include "platform/base/Log.h"

namespace {

// One row of the lookup table. expected is compared with the raw result of Value, so blanks count,
// and an empty string means that the lookup yields nothing.
struct LookupCase {
  const char* name;
  const char* text;
  const char* section;
  const char* key;
  const char* expected;
};

TEST(SetupText, LookupRules) {
  const LookupCase cases[] = {
      {"plain", "[engine]\nminRPM=800\n", "engine", "minRPM", "800"},
      {"untrimmed", "[engine]\nminRPM = 800 \n", "engine", "minRPM", " 800 "},
      {"later section counts", "[engine]\nmaxPower=90\n[transmission]\nminRPM=700\n", "engine", "minRPM",
       "700"},
      {"section must occur", "[other]\nminRPM=700\n", "engine", "minRPM", ""},
      {"before the section is not searched", "minRPM=1\n[engine]\n", "engine", "minRPM", ""},
      {"commented out", "[engine]\n#maxPower=90\n", "engine", "maxPower", ""},
      {"commented out with a blank", "[engine]\n# maxPower=90\n", "engine", "maxPower", ""},
      {"trailing comment", "[engine]\nmaxPower=90 # kW\n", "engine", "maxPower", "90 "},
      {"whole word only", "[engine]\nmaxPowerRPM=6000\nmaxPower=80\n", "engine", "maxPower", "80"},
      {"a key inside a longer word does not count", "[e]\nxmaxPower=1\n", "e", "maxPower", ""},
      {"hyphenated keys", "[t]\ngear-ratio-10=9\ngear-ratio-1=3\n", "t", "gear-ratio-1", "3"},
      {"first equals sign", "[m]\nFov=a=b\n", "m", "Fov", "a=b"},
      {"star reads as equals", "[m]\nName=a*b\n", "m", "Name", "a=b"},
      {"no equals sign", "[m]\nFov 23\n", "m", "Fov", ""},
      {"CRLF line end", "[t]\r\ntransmissionType=RWD\r\n", "t", "transmissionType", "RWD"},
      {"last line without newline", "[t]\nautomatic=true", "t", "automatic", "true"},
  };
  for (const LookupCase& c : cases) {
    // The loop goes on after a failed row, so the trace is what tells which row a message belongs
    // to.
    SCOPED_TRACE(c.name);
    const SetupText text(c.text, "test.txt");
    EXPECT_EQ(text.Value(c.section, c.key), c.expected);
  }
}

TEST(SetupText, NumberParsingIsStrictAndLocaleFree) {
  // A decimal comma locale must not change how "0.5" reads.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The next setlocale call may overwrite the text behind the pointer, so the name is copied
  // before the locale changes.
  const std::string saved = previous != nullptr ? previous : "C";
  // Where this locale is not installed, setlocale returns null and changes nothing; the result
  // must be 0.5 in either case.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(SetupText::ParseFloat(" 0.5 "), std::optional<float>(0.5f));
  std::setlocale(LC_NUMERIC, saved.c_str());

  EXPECT_EQ(SetupText::ParseFloat("+2.5"), std::optional<float>(2.5f));
  EXPECT_EQ(SetupText::ParseFloat("-6.6"), std::optional<float>(-6.6f));
  // "1,5" and "12abc" begin with a valid number and fail because of what follows it; "1e40" is too
  // large for a float and must not turn into infinity.
  for (const char* bad : {"", "  ", "1,5", "12abc", "nan", "inf", "1e40", "0x10"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(SetupText::ParseFloat(bad).has_value());
  }
  // The carriage return of a CRLF line end counts as a blank around the number.
  EXPECT_EQ(SetupText::ParseInt(" 5\r"), std::optional<int>(5));
  EXPECT_FALSE(SetupText::ParseInt("5.0").has_value());
  EXPECT_FALSE(SetupText::ParseInt("99999999999").has_value());
  EXPECT_EQ(SetupText::ParseBool(" TRUE "), std::optional<bool>(true));
  EXPECT_EQ(SetupText::ParseBool("False"), std::optional<bool>(false));
  EXPECT_FALSE(SetupText::ParseBool("yes").has_value());

  const auto vector = SetupText::ParseVector("(0, 0.45,0.26)");
  ASSERT_TRUE(vector.has_value());
  EXPECT_FLOAT_EQ(vector->y, 0.45f);
  EXPECT_FLOAT_EQ(vector->z, 0.26f);
  for (const char* bad : {"(1,2)", "1,2,3,4", "(a,b,c)", "1;2;3"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(SetupText::ParseVector(bad).has_value());
  }
}

TEST(SetupText, AnUnparsableEntryWarnsWithKeyAndFileAndReadsAsMissing) {
  engine::LogCapture capture;
  const SetupText text("[engine]\nmaxPower=ninety\nminRPM=\n", "cars/trainer.txt");
  EXPECT_FALSE(text.Float("engine", "maxPower").has_value());
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_TRUE(capture.Contains("maxPower"));
  EXPECT_TRUE(capture.Contains("cars/trainer.txt"));
  // An empty value is simply absent, without a warning.
  EXPECT_FALSE(text.Float("engine", "minRPM").has_value());
  EXPECT_EQ(capture.Lines().size(), 1u);
}

}  // namespace
