#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Process-wide key/value settings. A key is looked up, highest first, in: values set by
/// code or the command line (`--set key=value`), the environment (DRIVEFIELD_ + the key
/// upper-cased with '.' as '_'), the config file, then the caller's default. A value that
/// cannot be read, or lies outside the range a caller allows, falls back to the default with
/// one warning naming the setting; the same value is not warned about again.
class Settings {
 public:
  [[nodiscard]] static std::optional<std::string> Find(std::string_view key);
  [[nodiscard]] static std::string GetString(std::string_view key, std::string_view fallback = {});
  [[nodiscard]] static int GetInt(std::string_view key, int fallback);
  /// The whole number, or fallback when it lies outside min..max.
  [[nodiscard]] static int GetInt(std::string_view key, int fallback, int min, int max);
  [[nodiscard]] static float GetFloat(std::string_view key, float fallback);
  /// The number, or fallback when it lies outside min..max.
  [[nodiscard]] static float GetFloat(std::string_view key, float fallback, float min, float max);
  [[nodiscard]] static bool GetBool(std::string_view key, bool fallback);

  static void Set(std::string_view key, std::string_view value);
  static void Unset(std::string_view key);

  /// Reads "key = value" lines ('#' starts a comment). False when it is not a readable file;
  /// a malformed line is skipped with a warning.
  static bool LoadFile(const std::filesystem::path& path);
  /// Takes "--set key=value" pairs out of the arguments; other arguments are left alone.
  /// Returns the remaining arguments (without the program name).
  static std::vector<std::string> LoadCommandLine(int argc, const char* const* argv);
  /// Forgets everything, the warnings given too (tests).
  static void Reset();

 private:
  static std::map<std::string, std::string, std::less<>>& Explicit();
  static std::map<std::string, std::string, std::less<>>& FromFile();
  /// "key=value" of every value warned about.
  static std::set<std::string, std::less<>>& Warned();
  /// Warns about key's value once: false when that value was warned about already.
  static bool FirstWarning(std::string_view key, std::string_view value);
  static void WarnDefault(std::string_view key, std::string_view value, std::string_view why);
};

}  // namespace engine
