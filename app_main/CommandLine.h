#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The executable's own options (what remains after Settings took the "--set" pairs).
class CommandLine {
 public:
  struct Options {
    bool headless = false;
    bool help = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<std::string> config;
    /// The learner signed in at start.
    std::optional<std::string> user;
  };

  static constexpr std::string_view kUsage =
      "usage: drivefield [--headless] [--frames N | --seconds S] [--config FILE] [--user NAME] "
      "[--set key=value ...] [--help]\n";
  static constexpr std::string_view kHelp =
      "  --headless        run without a window even when a display is present\n"
      "  --frames N        stop after N frames (a whole number above 0)\n"
      "  --seconds S       stop after S seconds (a number above 0)\n"
      "  --config FILE     read settings from FILE (\"key = value\" lines)\n"
      "  --user NAME       sign in as the learner NAME at start\n"
      "  --set key=value   one setting, above the environment and the config file\n"
      "  --help            print this and exit\n";

  /// The options, or nothing with error naming the argument that was wrong.
  [[nodiscard]] static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
};
