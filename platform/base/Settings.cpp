/*
 * Resolves a key by trying the explicit values, then the environment, then the values read from a
 * file, and stops at the first hit. Values are kept as text and parsed anew on each read, so a
 * change takes effect at the next one. The number and yes/no getters trim the text and must
 * understand the whole of it; otherwise they warn and return the caller's fallback. String values
 * come back as stored.
 */
#include "platform/base/Settings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <system_error>

#include "platform/base/Log.h"

namespace engine {
namespace {

// The key "ui.w" becomes DRIVEFIELD_UI_W. Keys that differ only in case, or in '.' against '-' or
// '_', share one variable.
std::string EnvironmentName(std::string_view key) {
  std::string name = "DRIVEFIELD_";
  for (const char c : key) {
    name += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name;
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank text has no first character to keep; returning here keeps npos out of the length
  // arithmetic below.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::map<std::string, std::string, std::less<>>& Settings::Explicit() {
  static std::map<std::string, std::string, std::less<>> values;
  return values;
}

std::map<std::string, std::string, std::less<>>& Settings::FromFile() {
  static std::map<std::string, std::string, std::less<>> values;
  return values;
}

std::set<std::string, std::less<>>& Settings::Warned() {
  static std::set<std::string, std::less<>> entries;
  return entries;
}

bool Settings::FirstWarning(std::string_view key, std::string_view value) {
  // Settings are read every frame by some callers: a bad value is reported once, not per read.
  std::string entry(key);
  entry += '=';
  entry += value;
  // The insert both tests and records the entry. Since the key is part of it, the same bad value
  // under two keys gives two warnings.
  return Warned().insert(std::move(entry)).second;
}

void Settings::WarnDefault(std::string_view key, std::string_view value, std::string_view why) {
  if (!FirstWarning(key, value)) return;
  Log::Warning("setting " + std::string(key) + " " + std::string(why) + ": \"" + std::string(value) +
               "\"; using the default");
}

// A source that holds the key with an empty value still counts as a hit, so it hides the sources
// below it.
std::optional<std::string> Settings::Find(std::string_view key) {
  if (auto it = Explicit().find(key); it != Explicit().end()) return it->second;
  if (const char* env = std::getenv(EnvironmentName(key).c_str())) return std::string(env);
  if (auto it = FromFile().find(key); it != FromFile().end()) return it->second;
  return std::nullopt;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
  return Find(key).value_or(std::string(fallback));
}

int Settings::GetInt(std::string_view key, int fallback) {
  // With the full range of int as limits the range check cannot fail; text too large for an int is
  // refused by the parse instead.
  return GetInt(key, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int Settings::GetInt(std::string_view key, int fallback, int min, int max) {
  const auto text = Find(key);
  if (!text) return fallback;
  int value = 0;
  const std::string_view trimmed = Trim(*text);
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  // The error covers text without leading digits and numbers that overflow; the end check covers
  // leftovers, as in "12abc", which parses as 12.
  if (error != std::errc() || end != trimmed.data() + trimmed.size()) {
    WarnDefault(key, *text, "is not a whole number");
    return fallback;
  }
  if (value < min || value > max) {
    WarnDefault(key, *text, "is out of range " + std::to_string(min) + ".." + std::to_string(max));
    // The fallback is not held to min and max: a fallback of 1080 with the range 1..100 comes back
    // as 1080.
    return fallback;
  }
  return value;
}

float Settings::GetFloat(std::string_view key, float fallback) {
  // The lower limit is -max() because min() of a float type is its smallest positive normal value,
  // not its most negative one.
  return GetFloat(key, fallback, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

float Settings::GetFloat(std::string_view key, float fallback, float min, float max) {
  const auto text = Find(key);
  if (!text) return fallback;
  float value = 0;
  const std::string_view trimmed = Trim(*text);
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  // from_chars accepts "nan" and "inf" as numbers. NaN has to be stopped here, since both range
  // comparisons below are false for it and would let it through.
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || !std::isfinite(value)) {
    WarnDefault(key, *text, "is not a number");
    return fallback;
  }
  if (value < min || value > max) {
    char range[64];
    // %g keeps the limits short, such as 0..10, where std::to_string would write
    // 0.000000..10.000000.
    std::snprintf(range, sizeof range, "is out of range %g..%g", static_cast<double>(min),
                  static_cast<double>(max));
    WarnDefault(key, *text, range);
    return fallback;
  }
  return value;
}

bool Settings::GetBool(std::string_view key, bool fallback) {
  const auto text = Find(key);
  if (!text) return fallback;
  const std::string_view value = Trim(*text);
  // The words are matched exactly and in lower case: "True" ends in the warning and the fallback.
  if (value == "1" || value == "true" || value == "yes" || value == "on") return true;
  if (value == "0" || value == "false" || value == "no" || value == "off") return false;
  WarnDefault(key, *text, "is not a yes/no value");
  return fallback;
}

void Settings::Set(std::string_view key, std::string_view value) {
  Explicit().insert_or_assign(std::string(key), std::string(value));
}

void Settings::Unset(std::string_view key) {
  // Removes only the explicit value, so one from the environment or the file shows through again.
  if (auto it = Explicit().find(key); it != Explicit().end()) Explicit().erase(it);
}

bool Settings::LoadFile(const std::filesystem::path& path) {
  // A folder opens as a stream on some systems and reads as empty.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string_view text = Trim(line);
    // '#' marks a comment only as the first character after blanks; further along it belongs to
    // the value.
    if (text.empty() || text.front() == '#') continue;
    // The first '=' splits the line, so "a = b=c" gives the key "a" and the value "b=c".
    const auto equals = text.find('=');
    if (equals == std::string_view::npos || Trim(text.substr(0, equals)).empty()) {
      Log::Warning(path.string() + ":" + std::to_string(number) + ": expected key = value; line skipped");
      continue;
    }
    // A later line replaces an earlier one with the same key, and a second file loaded is laid
    // over the first in the same way.
    FromFile().insert_or_assign(std::string(Trim(text.substr(0, equals))),
                                std::string(Trim(text.substr(equals + 1))));
  }
  return true;
}

std::vector<std::string> Settings::LoadCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A "--set" with nothing after it fails this test and is returned among the remaining
    // arguments.
    if (arg == "--set" && i + 1 < argc) {
      // The increment consumes the pair together with its flag, so neither reaches the remaining
      // arguments even when the pair is malformed.
      const std::string_view pair = argv[++i];
      const auto equals = pair.find('=');
      if (equals == std::string_view::npos) {
        Log::Warning("--set expects key=value, got \"" + std::string(pair) + "\"");
        continue;
      }
      Set(pair.substr(0, equals), pair.substr(equals + 1));
      continue;
    }
    rest.emplace_back(arg);
  }
  return rest;
}

void Settings::Reset() {
  Explicit().clear();
  FromFile().clear();
  Warned().clear();
}

}  // namespace engine
