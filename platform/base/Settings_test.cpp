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
  const auto file = std::filesystem::temp_directory_path() /
                    ("drivefield-settings-" + std::to_string(::getpid()) + ".conf");
  std::ofstream(file) << "# comment\ntest.key = from-file\nbroken line\nother = 3\n";
  LogCapture capture;
  ASSERT_TRUE(Settings::LoadFile(file));
  EXPECT_TRUE(capture.Contains("line skipped"));
  EXPECT_EQ(Settings::GetString("test.key", "default"), "from-file");
  EXPECT_EQ(Settings::GetInt("other", 0), 3);
  EXPECT_EQ(Settings::GetString("missing", "default"), "default");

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
  Settings::Set("f", " 2.5 ");
  EXPECT_FLOAT_EQ(Settings::GetFloat("f", 0), 2.5f);
}

TEST_F(SettingsTest, InsideRejectsEscapes) {
  const auto root =
      std::filesystem::temp_directory_path() / ("drivefield-root-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "a");
  EXPECT_TRUE(Folders::IsInside(root / "a/file.txt", root));
  EXPECT_TRUE(Folders::IsInside(root / "a/../b", root));
  EXPECT_FALSE(Folders::IsInside(root / "../etc/passwd", root));
  EXPECT_FALSE(Folders::IsInside(root.string() + "-other/x", root));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
