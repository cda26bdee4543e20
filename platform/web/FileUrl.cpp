#include "platform/web/FileUrl.h"

#include <system_error>

#include "platform/base/Folders.h"
#include "platform/base/Settings.h"
#include "platform/web/WebHeaders.h"

namespace engine {
namespace {

constexpr std::string_view kScheme = "file://";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Gives nullopt for a broken escape. "%41" becomes 4 * 16 + 1 = 65, the letter 'A'.
std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // The length test comes first so the two digit reads stay in range: "%4" has size 2, and 0 + 2
    // >= 2 rejects it.
    if (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0) return std::nullopt;
    const char decoded = static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
    // An encoded zero byte would end the path early in system calls that take C strings.
    if (decoded == '\0') return std::nullopt;
    out += decoded;
    i += 2;
  }
  return out;
}

// The error_code overload keeps a file system error from throwing; such a path counts as absent.
bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

bool FileUrl::IsFileUrl(std::string_view url) {
  return url.size() >= kScheme.size() && WebHeaders::EqualsNoCase(url.substr(0, kScheme.size()), kScheme);
}

std::optional<std::filesystem::path> FileUrl::ToPath(std::string_view url) {
  if (!IsFileUrl(url)) return std::nullopt;
  std::string_view rest = url.substr(kScheme.size());
  constexpr std::string_view kLocalhost = "localhost/";
  if (rest.size() >= kLocalhost.size() &&
      WebHeaders::EqualsNoCase(rest.substr(0, kLocalhost.size()), kLocalhost)) {
    // Leaves the slash in place, so "localhost/a" becomes the absolute "/a".
    rest.remove_prefix(kLocalhost.size() - 1);
  }
  if (rest.empty() || rest.front() != '/' || rest.find('\0') != std::string_view::npos) return std::nullopt;
  return std::filesystem::path(rest).lexically_normal();
}

std::vector<std::filesystem::path> FileUrl::AllowedRoots() {
  std::vector<std::filesystem::path> roots;
  const std::string configured = Settings::GetString("web.file_roots");
  std::string_view list = configured;
  while (!list.empty()) {
    const std::size_t separator = list.find(';');
    const std::string_view root = list.substr(0, separator);
    // Empty entries are skipped, so "a;;b" gives two roots and a lone ";" gives none, which leads
    // to the default folders.
    if (!root.empty()) roots.emplace_back(root);
    if (separator == std::string_view::npos) break;
    list.remove_prefix(separator + 1);
  }
  if (roots.empty()) {
    roots = {Folders::PersistentData(), Folders::StreamingAssets(), Folders::BuiltinResources()};
  }
  return roots;
}

std::optional<std::filesystem::path> FileUrl::Resolve(std::string_view url) {
  auto path = ToPath(url);
  if (!path) return std::nullopt;
  // Callers build "file://" + a raw path, so the literal reading comes first; a proper
  // percent-encoded URL is the fallback when that names nothing.
  if (!Exists(*path) && path->native().find('%') != std::string::npos) {
    if (auto decoded = PercentDecode(path->native()); decoded && Exists(*decoded)) path = *decoded;
  }
  std::error_code error;
  // Accepts a path whose last parts don't exist, so a result here doesn't prove that the file is
  // there.
  const auto resolved = std::filesystem::weakly_canonical(*path, error);
  if (error) return std::nullopt;
  for (const auto& root : AllowedRoots()) {
    if (Folders::IsInside(resolved, root)) return resolved;
  }
  return std::nullopt;
}

}  // namespace engine
