/*
 * Stores, reloads and compares the JSON record that ties a partial download to one version of one
 * remote file. Save writes it through a side file and a rename, and Load gives it back only when
 * all four members are present with the expected types. Continues then compares the loaded record
 * with one describing the server's current file, using the same strong-ETag test that
 * IfRangeValidator applies.
 */
#include "app/services/PartialDownloadRecord.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/base/Json.h"
#include "platform/base/Log.h"

namespace fs = std::filesystem;

namespace {

/// A record holds a URL and two short header values; anything larger is not ours.
constexpr std::uintmax_t kMaxRecordBytes = 64 * 1024;

// The quotes must be the first and last characters, so "v1" with its quotes passes, while W/"v1"
// starts with W and fails. The size test keeps a lone quote from counting as both ends.
bool IsStrongEtag(const std::string& etag) {
  return etag.size() >= 2 && etag.front() == '"' && etag.back() == '"';
}

}  // namespace

fs::path PartialDownloadRecord::PathFor(const fs::path& temp) {
  fs::path path = temp;
  path += ".info";
  return path;
}

std::optional<PartialDownloadRecord> PartialDownloadRecord::Load(const fs::path& temp) {
  const fs::path path = PathFor(temp);
  std::error_code error;
  if (!fs::exists(path, error)) return std::nullopt;
  const std::uintmax_t length = fs::file_size(path, error);
  if (error || length > kMaxRecordBytes) {
    engine::Log::Warning("ignored the download record " + path.string() + ": unreadable or too large");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const engine::Json value = engine::ParseJsonBounded(text, 2);
  PartialDownloadRecord record;
  const auto text_member = [&value](const char* key, std::string& into) {
    const auto found = value.find(key);
    if (found == value.end() || !found->is_string()) return false;
    into = found->get<std::string>();
    return true;
  };
  // The order matters: is_object guards the lookups, and contains guards the const operator[],
  // which must not be used with a missing key. A negative or fractional size is refused.
  const bool fits = value.is_object() && text_member("url", record.url) && text_member("etag", record.etag) &&
                    text_member("last_modified", record.last_modified) && value.contains("size") &&
                    value["size"].is_number_unsigned();
  if (!fits) {
    engine::Log::Warning("ignored the malformed download record " + path.string());
    return std::nullopt;
  }
  record.size = value["size"].get<std::uint64_t>();
  return record;
}

bool PartialDownloadRecord::Save(const fs::path& temp) const {
  const fs::path path = PathFor(temp);
  fs::path partial = path;
  partial += ".part";
  const engine::Json value = {{"url", url}, {"size", size}, {"etag", etag}, {"last_modified", last_modified}};
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << value.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    // Closing first flushes the buffer, so the check below also sees errors that appear only then.
    out.close();
    if (!out) {
      engine::Log::Warning("cannot write the download record " + partial.string());
      std::error_code ignored;
      fs::remove(partial, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(partial, path, error);
  if (error) {
    engine::Log::Warning("cannot write the download record " + path.string() + ": " + error.message());
    fs::remove(partial, error);
    return false;
  }
  return true;
}

void PartialDownloadRecord::Discard(const fs::path& temp) {
  std::error_code error;
  // The bytes go first, so an interruption leaves a record without data rather than data without a
  // record.
  fs::remove(temp, error);
  fs::remove(PathFor(temp), error);
}

std::string PartialDownloadRecord::IfRangeValidator() const {
  if (IsStrongEtag(etag)) return etag;
  return last_modified;
}

bool PartialDownloadRecord::Continues(const PartialDownloadRecord& remote, std::string& reason) const {
  if (url != remote.url) {
    reason = "it was begun for another URL";
  } else if (size != remote.size) {
    reason = "the file on the server changed its size";
  } else if (remote.IfRangeValidator().empty()) {
    reason = "the server names no version of the file";
  } else if (IsStrongEtag(remote.etag) ? etag != remote.etag : last_modified != remote.last_modified) {
    // A strong remote ETag decides alone, even when the dates agree; otherwise Last-Modified,
    // known to be non-empty here, must match.
    reason = "the file on the server was replaced";
  } else {
    return true;
  }
  return false;
}
