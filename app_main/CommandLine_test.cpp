// The executable's arguments and its closing summary.

#include "app_main/CommandLine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app_main/RunSummary.h"
#include "platform/base/Settings.h"
#include "platform/core/ManualClock.h"
#include "platform/core/World.h"

namespace {

namespace fs = std::filesystem;

// Messages are compared whole, so rewording one in Parse means changing its row here. The row with
// "--headless" first shows that a valid argument does not hide a later missing value.
TEST(CommandLine, NamesTheArgumentThatWasWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown argument \"--bogus\""},
      {{"--frames", "abc"}, "--frames expects a whole number above 0, got \"abc\""},
      {{"--frames", "-5"}, "--frames expects a whole number above 0, got \"-5\""},
      {{"--frames", "0"}, "--frames expects a whole number above 0, got \"0\""},
      {{"--headless", "--frames"}, "--frames needs a value"},
      {{"--seconds", "nan"}, "--seconds expects a number above 0, got \"nan\""},
      {{"--config"}, "--config needs a value"},
      {{"--user", ""}, "--user expects a learner's name"},
      {{"--set"}, "--set needs key=value"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The expected message is printed on failure to tell which row was parsed without complaint.
    EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(CommandLine, ReadsEveryOptionAndOffersHelp) {
  std::string error;
  const auto options = CommandLine::Parse(
      {"--headless", "--frames", "600", "--seconds", "2.5", "--config", "a.conf", "--user", "learner"},
      error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  // Comparing the optional itself fails cleanly when it is empty, without reading a missing value.
  EXPECT_EQ(options->frames, 600);
  EXPECT_DOUBLE_EQ(*options->seconds, 2.5);
  EXPECT_EQ(options->config, "a.conf");
  EXPECT_EQ(options->user, "learner");
  EXPECT_FALSE(options->help);

  const auto help = CommandLine::Parse({"--help"}, error);
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->help);
  // The help text is written by hand apart from the parser, so this catches an option lost from
  // it.
  for (const char* option : {"--config FILE", "--user NAME", "--frames N", "--set key=value"}) {
    EXPECT_NE(CommandLine::kHelp.find(option), std::string_view::npos) << option;
  }
}

TEST(RunSummary, SaysWhereThePackageAndTheDataAre) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path data = fs::temp_directory_path() / ("drivefield-summary-" + std::to_string(::getpid()));
  fs::create_directories(data);
  engine::Settings::Set("folders.persistent_data", data.string());
  engine::World world(std::make_unique<engine::ManualClock>());
  // The world has loaded no scene and the data folder is still empty, hence "not reached" and "not
  // unpacked yet".
  std::string lines = RunSummary::Lines(world, false);
  EXPECT_NE(lines.find("headless"), std::string::npos) << lines;
  EXPECT_NE(lines.find("not unpacked yet"), std::string::npos) << lines;
  EXPECT_NE(lines.find("home menu: not reached"), std::string::npos) << lines;
  EXPECT_NE(lines.find("learner data: " + data.string()), std::string::npos) << lines;

  fs::create_directories(data / "PKG_L");
  // The folder with this one file is enough for the summary to report the package as unpacked; the
  // content "x" shows that no valid subject data is needed.
  std::ofstream(data / "PKG_L" / "subjects.bs") << "x";
  lines = RunSummary::Lines(world, false);
  EXPECT_NE(lines.find("unpacked in " + (data / "PKG_L").string()), std::string::npos) << lines;
  // Settings outlive the test, so the folder setting is cleared before the folder it names is
  // deleted.
  engine::Settings::Reset();
  fs::remove_all(data);
}

}  // namespace
