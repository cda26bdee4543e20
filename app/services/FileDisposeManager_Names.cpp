/*
 * Turns byte counts into the size and speed texts a poller shows, and a URL into the path of its
 * partial file. Sizes go through integer rounding and speeds through a single-precision floor, so
 * the two texts can differ in the last digit for one count. The partial path comes from the last
 * segment of the URL, which has to pass a stem check before it is joined to the folder.
 */
#include <charconv>
#include <cmath>

#include "app/services/FileDisposeManager.h"
#include "platform/base/Log.h"

namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = kKiB * 1024;
constexpr std::uint64_t kGiB = kMiB * 1024;

/// value / divisor with two decimals, rounded half away from zero, computed exactly.
std::string TwoDecimals(std::uint64_t value, std::uint64_t divisor) {
  // Half the divisor is added first so that ties go up: 1152 / 1024 gives (115200 + 512) / 1024 =
  // 113, shown as "1.13".
  const std::uint64_t hundredths = (value * 100 + divisor / 2) / divisor;
  const std::uint64_t fraction = hundredths % 100;
  return std::to_string(hundredths / 100) + "." + (fraction < 10 ? "0" : "") + std::to_string(fraction);
}

/// floor(value / divisor * 100) / 100 in single precision, in the shortest form that reads back.
std::string HundredthsDown(std::uint64_t value, std::uint64_t divisor) {
  // 1100 / 1024 is 1.074..., floored to 107 hundredths and shown as "1.07".
  const float shown = std::floor(static_cast<float>(value) / static_cast<float>(divisor) * 100.0f) / 100.0f;
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, shown);
  return error == std::errc() ? std::string(text, end) : std::string();
}

bool IsSafeFileStem(std::string_view stem) {
  if (stem.empty() || stem == "." || stem == ".." || stem.size() > 200) return false;
  for (const char c : stem) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

}  // namespace

std::string FileDisposeManager::CountSize(std::uint64_t bytes) {
  // The limits compare the unrounded count, so 1048575 still counts as KB and reads "1024.00 KB".
  if (bytes < kKiB) return TwoDecimals(bytes, 1) + " B";
  if (bytes < kMiB) return TwoDecimals(bytes, kKiB) + " KB";
  if (bytes < kGiB) return TwoDecimals(bytes, kMiB) + " MB";
  return {};
}

std::string FileDisposeManager::ToSizeStr(std::uint64_t bytes_per_second) {
  if (bytes_per_second == 0) return "--";
  if (bytes_per_second < kKiB) return std::to_string(bytes_per_second) + "B /s";
  if (bytes_per_second < kMiB) return HundredthsDown(bytes_per_second, kKiB) + "KB /s";
  if (bytes_per_second < kGiB) return HundredthsDown(bytes_per_second, kMiB) + "MB /s";
  return HundredthsDown(bytes_per_second, kGiB) + "GB /s";
}

std::string FileDisposeManager::UrlFileName(std::string_view url) {
  std::string_view path = url.substr(0, url.find_first_of("?#"));
  if (const std::size_t scheme = path.find("://"); scheme != std::string_view::npos) {
    path.remove_prefix(scheme + 3);
    const std::size_t host_end = path.find('/');
    path = host_end == std::string_view::npos ? std::string_view() : path.substr(host_end);
  }
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<std::filesystem::path> FileDisposeManager::TempPathFor(const std::string& save_path,
                                                                     std::string_view url) {
  const std::string name = UrlFileName(url);
  const std::size_t dot = name.rfind('.');
  // ".zip" leaves an empty stem and ".." leaves ".", and both are refused below.
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  if (!IsSafeFileStem(stem)) {
    engine::Log::Error("refused to download \"" + name + "\": it does not name a file");
    return std::nullopt;
  }
  return std::filesystem::path(save_path) / (stem + ".temp");
}
