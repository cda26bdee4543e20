/*
 * Reads the extraction bounds from the settings. Each value goes through one strict parser that
 * falls back to the default declared in the struct, so a missing or bad setting can't disable a
 * limit or set it to zero. ratio_exempt_bytes is not read here and keeps its default.
 */
#include "platform/archive/ZipLimits.h"

#include <charconv>
#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"

namespace engine {
namespace {

std::uint64_t ReadLimit(std::string_view key, std::uint64_t fallback) {
  const std::string text = Settings::GetString(key);
  if (text.empty()) return fallback;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number: "64MB" stops at the M, so end falls short of the text's
  // end. A minus sign, a leading space and a value over 64 bits are refused too.
  if (error != std::errc() || end != text.data() + text.size() || value == 0) {
    Log::Warning(std::string(key) + " is not a positive number: \"" + text + "\"; using the default");
    return fallback;
  }
  return value;
}

}  // namespace

ZipLimits ZipLimits::FromSettings() {
  const ZipLimits defaults;
  ZipLimits limits = defaults;
  limits.max_total_bytes = ReadLimit("archive.max_total_bytes", defaults.max_total_bytes);
  limits.max_entries = ReadLimit("archive.max_entries", defaults.max_entries);
  limits.max_ratio = ReadLimit("archive.max_ratio", defaults.max_ratio);
  limits.max_total_ratio = ReadLimit("archive.max_total_ratio", defaults.max_total_ratio);
  limits.total_ratio_exempt_bytes =
      ReadLimit("archive.total_ratio_exempt_bytes", defaults.total_ratio_exempt_bytes);
  limits.min_free_bytes = ReadLimit("archive.min_free_bytes", defaults.min_free_bytes);
  return limits;
}

}  // namespace engine
