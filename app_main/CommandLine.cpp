/*
 * Reads the arguments in one pass from left to right and stops at the first wrong one. An option
 * with a value takes the next argument whatever it looks like, so "--config --headless" names a
 * file "--headless". A repeated option keeps its last value.
 */
#include "app_main/CommandLine.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// Accepts text only if the whole of it is a number: for "12x" parsing ends before the x, so the
// end check fails. A "nan" fails the comparison with 0, and "inf" fails the finite check.
template <class T>
bool ParsePositive(std::string_view text, T& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out > 0 && std::isfinite(double(out));
}

}  // namespace

std::optional<CommandLine::Options> CommandLine::Parse(const std::vector<std::string>& args,
                                                       std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takes_value = arg == "--frames" || arg == "--seconds" || arg == "--config" || arg == "--user";
    // Checked once here, so that each args[++i] below stays in range.
    if (takes_value && i + 1 >= args.size()) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--frames") {
      long frames = 0;
      if (!ParsePositive(args[++i], frames)) {
        error = "--frames expects a whole number above 0, got \"" + args[i] + "\"";
        return std::nullopt;
      }
      options.frames = frames;
    } else if (arg == "--seconds") {
      double seconds = 0;
      if (!ParsePositive(args[++i], seconds)) {
        error = "--seconds expects a number above 0, got \"" + args[i] + "\"";
        return std::nullopt;
      }
      options.seconds = seconds;
    } else if (arg == "--config") {
      options.config = args[++i];
    } else if (arg == "--user") {
      if (args[++i].empty()) {
        error = "--user expects a learner's name";
        return std::nullopt;
      }
      options.user = args[i];
    } else if (arg == "--set") {
      error = "--set needs key=value";
      return std::nullopt;
    } else {
      error = "unknown argument \"" + arg + "\"";
      return std::nullopt;
    }
  }
  return options;
}
