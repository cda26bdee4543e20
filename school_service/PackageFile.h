#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace school {

/// A package archive served for download: GET and HEAD with its length, "Accept-Ranges",
/// an ETag and Last-Modified of the file as it is now, and single byte ranges ("bytes=a-",
/// "a-b", "-n") honoured only while an If-Range still names this version, so a resumed
/// download never splices two versions of a package.
class PackageFile {
 public:
  /// Range of bytes to send, inclusive.
  struct Span {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
  };

  /// Answers request with the file at path (404 when it cannot be read).
  static void Serve(const std::filesystem::path& path, const httplib::Request& request,
                    httplib::Response& response);
  /// The single range of a Range header for a file of size bytes; none when the header is
  /// not one usable range (the whole file is sent then), a first byte past the end included.
  [[nodiscard]] static std::optional<Span> ParseRange(std::string_view header, std::uint64_t size);
};

}  // namespace school
