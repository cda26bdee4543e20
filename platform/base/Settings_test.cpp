/*
 * Checks the order of the sources, the fallbacks for bad values, the refusal of paths that are no
 * file, and folder containment. Settings and the environment outlive a test, so the fixture clears
 * both afterwards. Log captures count the warnings, which shows that a fallback was reported and
 * not just returned.
 */
#include "platform/base/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/base/Folders.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Settings::Reset();
    unsetenv("DRIVEFIELD_TEST_KEY");
  }
};

TEST_F(SettingsTest, CommandLineBeatsEnvironmentBeatsFileBeatsDefault) {
  // The process id in the name keeps test processes running at the same time from sharing the
  // file.
  const auto file = std::filesystem::temp_directory_path() /
                    ("drivefield-settings-" + std::to_string(::getpid()) + ".conf");
  std::ofstream(file) << "# comment\ntest.key = from-file\nbroken line\nother = 3\n";
  LogCapture capture;
  // The third line has no '=' and gives the warning, yet loading succeeds and the line after it is
  // still read, as "other" shows.
  ASSERT_TRUE(Settings::LoadFile(file));
  EXPECT_TRUE(capture.Contains("line skipped"));
  EXPECT_EQ(Settings::GetString("test.key", "default"), "from-file");
  EXPECT_EQ(Settings::GetInt("other", 0), 3);
  EXPECT_EQ(Settings::GetString("missing", "default"), "default");

  // Each source is added while the lower ones still hold the key, so the checks prove precedence
  // and not mere presence.
  setenv("DRIVEFIELD_TEST_KEY", "from-env", 1);
  EXPECT_EQ(Settings::GetString("test.key"), "from-env");

  const char* argv[] = {"drivefield", "--set", "test.key=from-cli", "--headless"};
  const auto rest = Settings::LoadCommandLine(4, argv);
  EXPECT_EQ(rest, std::vector<std::string>{"--headless"});
  EXPECT_EQ(Settings::GetString("test.key"), "from-cli");
  std::filesystem::remove(file);
}

TEST_F(SettingsTest, MalformedNumbersFallBackWithAWarning) {
  LogCapture capture;
  Settings::Set("n", "12abc");
  Settings::Set("b", "maybe");
  EXPECT_EQ(Settings::GetInt("n", 7), 7);
  EXPECT_EQ(Settings::GetBool("b", true), true);
  EXPECT_EQ(capture.Count("using the default"), 2);
  // The blanks around the number are trimmed before parsing; without that, the leading one would
  // make from_chars fail.
  Settings::Set("f", " 2.5 ");
  EXPECT_FLOAT_EQ(Settings::GetFloat("f", 0), 2.5f);
}

// Some settings are read every frame: a bad value is reported once, by name, and a value
// outside the caller's range is refused as an unreadable one is.
TEST_F(SettingsTest, BadOrOutOfRangeValuesWarnOnceByName) {
  LogCapture capture;
  Settings::Set("ui.h", "abc");
  // The fallback of 1080 lies outside 1..100 on purpose: it must come back unchanged.
  for (int read = 0; read < 50; ++read) EXPECT_EQ(Settings::GetInt("ui.h", 1080, 1, 100), 1080);
  EXPECT_EQ(capture.Count("ui.h is not a whole number: \"abc\""), 1);

  struct Case {
    const char* value;
    int expected;
  };
  // Three values lie outside 1..100 and each is read twice, so three warnings, not six, show that
  // repeats stay silent. The values 1 and 100 show that both limits are allowed.
  for (const Case& c : {Case{"-5", 7}, Case{"0", 7}, Case{"101", 7}, Case{"1", 1}, Case{"100", 100}}) {
    Settings::Set("ui.w", c.value);
    EXPECT_EQ(Settings::GetInt("ui.w", 7, 1, 100), c.expected) << c.value;
    EXPECT_EQ(Settings::GetInt("ui.w", 7, 1, 100), c.expected) << c.value;
  }
  EXPECT_EQ(capture.Count("ui.w is out of range 1..100"), 3);
  // A new bad value is news again.
  Settings::Set("ui.h", "xyz");
  (void)Settings::GetInt("ui.h", 1080, 1, 100);
  // One warning is for "abc" and one for "xyz"; the entry remembered is the key with its value,
  // not the key alone.
  EXPECT_EQ(capture.Count("setting ui.h"), 2);

  // "nan" parses without an error, so this reaches the finiteness check.
  Settings::Set("f", "nan");
  EXPECT_FLOAT_EQ(Settings::GetFloat("f", 1.5f), 1.5f);
  Settings::Set("f", "-3");
  EXPECT_FLOAT_EQ(Settings::GetFloat("f", 1.5f, 0.0f, 10.0f), 1.5f);
  EXPECT_TRUE(capture.Contains("f is out of range 0..10"));
}

TEST_F(SettingsTest, AFolderIsNoConfigFile) {
  EXPECT_FALSE(Settings::LoadFile(std::filesystem::temp_directory_path()));
  EXPECT_FALSE(Settings::LoadFile(std::filesystem::temp_directory_path() / "drivefield-no-such.conf"));
}

TEST_F(SettingsTest, InsideRejectsEscapes) {
  const auto root =
      std::filesystem::temp_directory_path() / ("drivefield-root-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "a");
  EXPECT_TRUE(Folders::IsInside(root / "a/file.txt", root));
  // The path steps into "a" and out again, ending at "b" under the root; ".." alone is no reason
  // to refuse it.
  EXPECT_TRUE(Folders::IsInside(root / "a/../b", root));
  EXPECT_FALSE(Folders::IsInside(root / "../etc/passwd", root));
  // This sibling's name begins with the root's full name, so comparing the paths as plain text
  // prefixes would wrongly accept it.
  EXPECT_FALSE(Folders::IsInside(root.string() + "-other/x", root));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
