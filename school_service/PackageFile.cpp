#include "school_service/PackageFile.h"

// Debian ships cpp-httplib as a compiled library built with these options; the header must
// see the same ones or the shared structures disagree in layout.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <charconv>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <vector>

namespace school {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t kChunkBytes = 64 * 1024;

bool ParseNumber(std::string_view text, std::uint64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::string HttpDate(fs::file_time_type when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(when));
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
  return text;
}

}  // namespace

std::optional<PackageFile::Span> PackageFile::ParseRange(std::string_view header, std::uint64_t size) {
  constexpr std::string_view kPrefix = "bytes=";
  if (header.substr(0, kPrefix.size()) != kPrefix || size == 0) return std::nullopt;
  header.remove_prefix(kPrefix.size());
  const std::size_t dash = header.find('-');
  if (dash == std::string_view::npos || header.find(',') != std::string_view::npos) return std::nullopt;
  const std::string_view a = header.substr(0, dash);
  const std::string_view b = header.substr(dash + 1);
  std::uint64_t value = 0;
  if (a.empty()) {
    if (!ParseNumber(b, value) || value == 0) return std::nullopt;
    return Span{value >= size ? 0 : size - value, size - 1};
  }
  Span span{0, size - 1};
  if (!ParseNumber(a, span.first)) return std::nullopt;
  if (!b.empty()) {
    if (!ParseNumber(b, value) || value < span.first) return std::nullopt;
    span.last = std::min(span.last, value);
  }
  return span;
}

void PackageFile::Serve(const fs::path& path, const httplib::Request& request, httplib::Response& response) {
  // The library would slice the body to the parsed Range on its own, If-Range or not; the
  // range is answered here. The request object is not const where the library owns it.
  const_cast<httplib::Request&>(request).ranges.clear();
  std::error_code error;
  const std::uint64_t size = fs::file_size(path, error);
  const fs::file_time_type modified = error ? fs::file_time_type() : fs::last_write_time(path, error);
  if (error || !fs::is_regular_file(path, error)) {
    response.status = 404;
    response.set_content("no such package", "text/plain");
    return;
  }
  const std::string etag =
      "\"" + std::to_string(size) + "-" + std::to_string(modified.time_since_epoch().count()) + "\"";
  const std::string last_modified = HttpDate(modified);
  response.set_header("Accept-Ranges", "bytes");
  response.set_header("ETag", etag);
  response.set_header("Last-Modified", last_modified);

  std::optional<Span> span;
  if (request.has_header("Range")) {
    const bool same_version = !request.has_header("If-Range") ||
                              request.get_header_value("If-Range") == etag ||
                              request.get_header_value("If-Range") == last_modified;
    if (same_version) span = ParseRange(request.get_header_value("Range"), size);
    if (span && span->first >= size) {
      response.status = 416;
      response.set_header("Content-Range", "bytes */" + std::to_string(size));
      return;
    }
  }
  std::uint64_t first = 0;
  std::uint64_t length = size;
  if (span) {
    first = span->first;
    length = span->last - span->first + 1;
    response.status = 206;
    response.set_header("Content-Range", "bytes " + std::to_string(span->first) + "-" +
                                             std::to_string(span->last) + "/" + std::to_string(size));
  } else {
    response.status = 200;
  }
  if (length == 0) {
    response.set_content("", "application/zip");
    return;
  }
  auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
  response.set_content_provider(
      static_cast<std::size_t>(length), "application/zip",
      [file, first](std::size_t at, std::size_t remaining, httplib::DataSink& sink) {
        std::vector<char> chunk(std::min(remaining, kChunkBytes));
        file->seekg(static_cast<std::streamoff>(first + at));
        file->read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // A file cut short since its size was read ends the answer early: the client sees
        // fewer bytes than announced and does not keep them as the package.
        if (file->gcount() <= 0) return false;
        return sink.write(chunk.data(), static_cast<std::size_t>(file->gcount()));
      });
}

}  // namespace school
